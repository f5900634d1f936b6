/*
 * Keeps the installed source in an atomic pointer and calls it at each request, without storing
 * the folder.
 */
#include "platform/text/textfolder.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<LanguageFolderSource> g_Source{nullptr};
}

void SetLanguageFolderSource(LanguageFolderSource source) { g_Source.store(source); }

std::string LanguageFolder() {
  // Loaded once, so the null test and the call use the same pointer.
  const LanguageFolderSource source = g_Source.load();
  return source ? source() : std::string();
}

}  // namespace Platform
