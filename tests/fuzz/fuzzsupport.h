// What the fuzz targets share: a scratch folder per process, whole-file
// helpers, a check that aborts (so libFuzzer and the corpus replay both stop
// on a broken invariant) and a quiet report that counts what it is given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Fuzz {

// A folder of this process, made at the first call and removed at exit.
const std::string& Folder();
// Folder() + "/" + name.
std::string Path(const std::string& name);
// Removes everything inside Folder().
void EmptyFolder();
// Makes a folder (and its parents) inside Folder().
void MakeFolder(const std::string& name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);

// Reports go to a list instead of a window, beeps to nowhere. Call once per
// input; Reports() holds the texts since.
void QuietReports();
const std::vector<std::string>& Reports();

[[noreturn]] void Fail(const char* what, const char* file, int line);

// The input split at the first occurrence of a separator line.
std::pair<std::string_view, std::string_view> Split(std::string_view input, std::string_view separator);

}  // namespace Fuzz

#define FUZZ_CHECK(condition)                                       \
  do {                                                              \
    if (!(condition)) ::Fuzz::Fail(#condition, __FILE__, __LINE__); \
  } while (0)
