// The battle record files the viewer browses: "*.btl" in a folder, whose
// suffix is matched without regard to letter case (the server's "%u.BTL" and
// files copied from elsewhere alike); paths are kept as the folder gives them.
#pragma once
#include <string>
#include <vector>

namespace Game {

// The names of the battle files in the folder, sorted; none when it cannot be read.
std::vector<std::string> ListBattleFiles(const std::string& folder);
// The sub-folders of the folder, sorted, after ".." when it has a parent.
std::vector<std::string> ListBattleFolders(const std::string& folder);
// The folder one step in (a name of ListBattleFolders) from the folder.
std::string EnterBattleFolder(const std::string& folder, const std::string& name);
// Whether the name ends in ".btl" in any case.
bool IsBattleFileName(const std::string& name);
// Rewrites the record's 50-byte title in place with the text (at most 49
// bytes, the rest zero); nothing else of the file changes.
bool SaveBattleTitle(const std::string& path, const std::string& title);
// The model time of round 0 of a record's bytes (0 when it has none).
uint32_t FirstRoundTime(const std::vector<unsigned char>& file, size_t roundsAt);

}  // namespace Game
