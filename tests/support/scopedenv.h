// An environment variable set (or removed) for one scope and restored after it.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

namespace TestSupport {

class TScopedEnv {
 public:
  TScopedEnv(const char* name, std::optional<std::string> value) : m_Name(name) {
    if (const char* old = std::getenv(name)) m_Old = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~TScopedEnv() {
    if (m_Old) setenv(m_Name.c_str(), m_Old->c_str(), 1);
    else unsetenv(m_Name.c_str());
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  std::string m_Name;
  std::optional<std::string> m_Old;
};

}  // namespace TestSupport
