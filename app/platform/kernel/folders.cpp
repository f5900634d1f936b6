#include "platform/kernel/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/kernel/report.h"

// The shared folder of an installed program, relative to the folder of its
// executable; the build passes the one its install rules lay out.
#ifndef ORVANE_SHARED_FROM_BIN
#define ORVANE_SHARED_FROM_BIN "../share/orvane"
#endif

namespace Platform {

namespace {

namespace fs = std::filesystem;

std::mutex namedLock;
std::string namedFolder;
bool namedInstalled = false;

// The file that tells a program folder: the shipped language list.
bool HoldsProgram(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder + "/TEXT/LANGUAGE.INI", ec);
}

std::string ExecutableFolder() {
  std::string exe(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return ".";
  exe.resize(static_cast<size_t>(n));
  const size_t cut = exe.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : exe.substr(0, cut);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  return home != nullptr && home[0] == '/' ? std::string(home) : std::string();
}

bool MakeFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // The caller reports a folder it cannot have, in its own words.
  if (!fs::create_directories(folder, ec) && !fs::is_directory(folder, ec)) return false;
  // The player's games and server list are nobody else's business.
  chmod(folder.c_str(), 0700);
  return true;
}

// A link at link to target: made when missing, turned to target when it points
// elsewhere; a real file or folder there is the player's and stays.
void Link(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(link, ec);
  if (fs::is_symlink(status)) {
    if (fs::read_symlink(link, ec) == target && !ec) return;
    fs::remove(link, ec);
  } else if (fs::exists(status)) {
    return;
  }
  fs::create_symlink(target, link, ec);
  if (ec) Report("Error: cannot link %s to %s (%s)", link.c_str(), target.c_str(), ec.message().c_str());
}

// A copy of a shipped file the program rewrites, made once.
void CopyOnce(const fs::path& source, const fs::path& copy) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(copy, ec))) return;
  fs::copy_file(source, copy, ec);
  if (ec) {
    Report("Error: cannot copy %s to %s (%s)", source.c_str(), copy.c_str(), ec.message().c_str());
    return;
  }
  // A shipped file is read-only; the player's copy is his to rewrite.
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, ec);
}

bool SameName(const std::string& name, const char* wanted) {
  if (name.size() != std::char_traits<char>::length(wanted)) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != wanted[i]) return false;
  return true;
}

}  // namespace

TProgramFolder FindProgramFolder(const std::string& executableFolder) {
  if (HoldsProgram(executableFolder)) return {executableFolder, false};
  std::error_code ec;
  const fs::path shared = fs::weakly_canonical(fs::path(executableFolder) / ORVANE_SHARED_FROM_BIN, ec);
  if (!ec && HoldsProgram(shared.string())) return {shared.string(), true};
  return {executableFolder, false};
}

TProgramFolder CurrentProgramFolder() {
  {
    std::lock_guard<std::mutex> lock(namedLock);
    if (!namedFolder.empty()) return {namedFolder, namedInstalled};
  }
  return FindProgramFolder(ExecutableFolder());
}

std::string ProgramFolder() { return CurrentProgramFolder().path; }

void SetProgramFolder(const std::string& folder, bool installed) {
  std::lock_guard<std::mutex> lock(namedLock);
  namedFolder = folder;
  namedInstalled = installed && !folder.empty();
}

std::string PerUserFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/orvane";
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/share/orvane";
}

std::string UserFolderOf(const TProgramFolder& program, bool writable) {
  if (!program.installed && writable) return program.path;
  const std::string user = PerUserFolder();
  return user.empty() ? program.path : user;
}

std::string UserFolder() {
  const TProgramFolder program = CurrentProgramFolder();
  return UserFolderOf(program, !program.installed && access(program.path.c_str(), W_OK) == 0);
}

bool PrepareUserFolder(const std::string& programFolder, const std::string& userFolder) {
  std::error_code ec;
  if (userFolder == programFolder || fs::equivalent(programFolder, userFolder, ec)) return true;
  const fs::path program(programFolder), user(userFolder);
  if (!MakeFolder(userFolder) || !MakeFolder((user / "TEXT").string()) || !MakeFolder((user / "DATA").string()))
    return false;
  for (fs::directory_iterator it(program, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (SameName(name, "TEXT") || SameName(name, "DATA") || SameName(name, "STARTUP.INI")) continue;
    Link(it->path(), user / name);
  }
  for (fs::directory_iterator it(program / "TEXT", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (SameName(name, "LANGUAGE.INI")) CopyOnce(it->path(), user / "TEXT" / name);
    else if (!SameName(name, "LANGUAGE.NEW") && !SameName(name, "LANGUAGE.BAK")) Link(it->path(), user / "TEXT" / name);
  }
  for (fs::directory_iterator it(program / "DATA", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    const fs::path target = user / "DATA" / it->path().filename();
    if (it->is_regular_file(typeError)) {
      CopyOnce(it->path(), target);
    } else if (it->is_directory(typeError) && !fs::exists(target, typeError)) {
      // A game's folder comes along with the server list that names it, so
      // that the player goes on with the game instead of registering again.
      // Copied beside and renamed into place: a copy cut short is no game.
      const fs::path partial = target.string() + ".tmp";
      std::error_code copyError;
      fs::remove_all(partial, copyError);
      fs::copy(it->path(), partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks, copyError);
      if (!copyError) fs::rename(partial, target, copyError);
      if (copyError) fs::remove_all(partial, copyError);
    }
  }
  return true;
}

}  // namespace Platform
