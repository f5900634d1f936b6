/*
 * Backs fuzz targets with one scratch folder per process, and file helpers that ignore errors.
 * Path, EmptyFolder and MakeFolder work from Folder(), while ReadFile, WriteFile and FileExists
 * take paths as given. QuietReports routes reports through Record into a list that outlives each
 * input, so it also clears that list.
 */
#include "fuzz/fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/foundation/base/report.h"
#include "platform/kernel/kernel.h"
#include "support/freshgame.h"

namespace {

// This program runs with one game for the whole run.
[[maybe_unused]] TestSupport::TFreshGame& kProgramGame = TestSupport::ProgramGame();

}  // namespace

namespace Fuzz {

namespace fs = std::filesystem;

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (fs::temp_directory_path() / "orvane-fuzz-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  // Gone with the process, unless a broken invariant aborts it: then it stays
  // to be looked at.
  static const bool removed = [] {
    // Registered after folder is built, so the handler runs before that string is destroyed and
    // can still call Folder().
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Folder(), ec);
    });
    return true;
  }();
  (void)removed;
  return folder;
}

std::string Path(const std::string& name) { return Folder() + "/" + name; }

void EmptyFolder() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
}

void MakeFolder(const std::string& name) {
  std::error_code ec;
  fs::create_directories(Path(name), ec);
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

namespace {
std::vector<std::string>& ReportList() {
  static std::vector<std::string> reports;
  return reports;
}
int Record(const char* text) {
  // Texts past the first 10000 are dropped, which bounds memory on inputs that report endlessly.
  if (ReportList().size() < 10000) ReportList().emplace_back(text);
  return 0;
}
}  // namespace

void QuietReports() {
  Game::SetReportUiThread();
  TestSupport::ProgramGame().Program.ReportHook = Record;
  Platform::SetBeepHandler([](uint32_t) {});
  ReportList().clear();
}

const std::vector<std::string>& Reports() { return ReportList(); }

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

std::pair<std::string_view, std::string_view> Split(std::string_view input, std::string_view separator) {
  const size_t at = input.find(separator);
  if (at == std::string_view::npos) return {input, {}};
  // With separator "\n#FILE\n" (7 bytes), "a\n#FILE\nb" has at = 1 and gives "a" and "b", from
  // offset 8. Both views point into input's bytes.
  return {input.substr(0, at), input.substr(at + separator.size())};
}

}  // namespace Fuzz
