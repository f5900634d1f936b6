/*
 * Lists the battle records and sub-folders of a folder, steps between folders, and reads or
 * patches one field of a record in place. The listings use the error_code forms of the directory
 * iterator, so a folder that cannot be opened yields no entries instead of an exception. No state
 * is kept between calls.
 */
#include "client/ui/battle/battlefiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "client/foundation/base/bytes.h"
#include "client/model/world/battles/battlehistory.h"

namespace Game {

namespace fs = std::filesystem;

bool IsBattleFileName(const std::string& name) {
  // Five characters are the suffix and at least one before it: "a.btl" passes, ".btl" alone does
  // not.
  if (name.size() < 5) return false;
  std::string suffix = name.substr(name.size() - 4);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
  return suffix == ".btl";
}

std::vector<std::string> ListBattleFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (IsBattleFileName(name) && it->is_regular_file(error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ListBattleFolders(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_directory(error)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  const fs::path path(folder);
  // A bare root has nothing after its root part, so "/" gets no ".." while "/a" does.
  if (path.has_relative_path() && path.relative_path() != "" && path.parent_path() != path)
    names.insert(names.begin(), "..");
  return names;
}

std::string EnterBattleFolder(const std::string& folder, const std::string& name) {
  if (name == "..") {
    fs::path path = fs::path(folder).lexically_normal();
    // A trailing separator leaves the file name empty: "/a/b/" first becomes "/a/b", so that the
    // parent taken next is "/a".
    if (!path.has_filename()) path = path.parent_path();
    return path.parent_path().string();
  }
  return (fs::path(folder) / name).string();
}

bool SaveBattleTitle(const std::string& path, const std::string& title) {
  char bytes[BattleTitleSize] = {};
  std::memcpy(bytes, title.data(), std::min<size_t>(title.size(), BattleTitleSize - 1));
  // Opening for both input and output keeps the existing contents and fails when the file does not
  // exist.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return false;
  file.seekp(22);
  file.write(bytes, BattleTitleSize);
  file.flush();
  return static_cast<bool>(file);
}

uint32_t FirstRoundTime(const std::vector<unsigned char>& file, size_t at) {
  // Round 0: its length, then the round number and the model time.
  if (at > file.size() || file.size() - at < 12) return 0;
  return GetLE32(file.data() + at + 8);
}

}  // namespace Game
