#include "platform/kernel/folders.h"

#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/kernel/filewrite.h"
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

bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A copy of a file the program rewrites, made once. It is written beside the
// copy and renamed into place (the one atomic write, 0600: the player's to
// rewrite even where the shipped file is read-only), so a stop part-way
// leaves no copy, which the next start makes again, never one cut short that
// would stand for good. adapt, when given, turns the content first.
void CopyOnce(const fs::path& source, const fs::path& copy,
              const std::function<std::string(const std::string&)>& adapt = {}) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(copy, ec))) return;
  std::string bytes;
  int error = 0;
  if (!ReadWhole(source, bytes)) error = errno != 0 ? errno : EIO;
  else if (!WriteFileAtomic(copy.string(), adapt ? adapt(bytes) : bytes, &error)) error = error != 0 ? error : EIO;
  if (error != 0) Report("Error: cannot copy %s to %s (%s)", source.c_str(), copy.c_str(), std::strerror(error));
}

// The settings a client wrote while the program folder was its user folder
// (their RootPath names that folder), with every path into the program folder
// turned into the same path in the user folder, which mirrors it. A shipped or
// foreign file answers empty: it is not the player's.
std::string CarriedSettings(const std::string& bytes, const std::string& program, const std::string& user) {
  const auto under = [&](const std::string& value) {
    return value == program || (value.size() > program.size() && value.compare(0, program.size(), program) == 0 &&
                                value[program.size()] == '/');
  };
  std::string out;
  bool ours = false;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.pop_back();
    const size_t equals = line.find('=');
    if (equals != std::string::npos && line[0] != ';' && line[0] != '[') {
      std::string key = line.substr(0, equals);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      std::string value = line.substr(equals + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      if (under(value)) {
        if (key.size() == 8 && strncasecmp(key.c_str(), "RootPath", 8) == 0 && value == program) ours = true;
        line = line.substr(0, equals + 1) + user + value.substr(program.size());
      }
    }
    out += line;
    if (cr) out += '\r';
    if (end < bytes.size()) out += '\n';
    at = end + 1;
  }
  return ours ? out : std::string();
}

// Pushes every file of a copied folder to the disk before it is renamed into
// place, so that the rename never names files a power loss leaves empty.
void SyncTree(const fs::path& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) SyncFile(it->path().string());
    else if (it->is_directory(typeError)) SyncFolder(it->path().string());
  }
  SyncFolder(folder.string());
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
    if (SameName(name, "STARTUP.INI")) {
      // The player's settings (language, autosave, skin, ...) come along with
      // the games, once; a shipped file is not the player's and stays.
      std::string bytes;
      std::error_code typeError;
      if (it->is_regular_file(typeError) && ReadWhole(it->path(), bytes) &&
          !CarriedSettings(bytes, programFolder, userFolder).empty())
        CopyOnce(it->path(), user / name,
                 [&](const std::string& b) { return CarriedSettings(b, programFolder, userFolder); });
      continue;
    }
    if (SameName(name, "TEXT") || SameName(name, "DATA")) continue;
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
      if (!copyError) SyncTree(partial);
      if (!copyError && !RenameFile(partial.string(), target.string()))
        copyError = std::error_code(errno, std::generic_category());
      if (copyError) fs::remove_all(partial, copyError);
      else SyncFolder((user / "DATA").string());
    }
  }
  return true;
}

}  // namespace Platform
