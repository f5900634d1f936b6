// The list of installed languages, "TEXT/LANGUAGE.INI" under the program folder:
// section "Head" with "Counter" and "Current", one section "Lang%d" per
// language with "Id" (its folder under TEXT and the code sent to the server),
// "Name", "CharSet" and "Creator". Installers drop "TEXT/ADDON.*" files (one
// section "Info" with the same four keys) that the start merges into the list.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/foundation/base/tstring.h"

namespace Platform {
class TIniFile;
}

namespace Game {

// Merges and deletes the add-on files, then drops the entries whose folder has
// no "ELEMENT.TXT" (rewriting the list through "LANGUAGE.NEW", keeping the old
// one as "LANGUAGE.BAK"). True when at least one valid language is listed (or
// the list could not be rewritten); false, after "Language resources not
// found...", when none is (an empty list is deleted).
bool LoadLanguages(const char* root);

// The entries the list holds: the indices below counter (its Counter) whose
// section "Lang<i>" is in the file, rising. Every loop over the entries runs
// over these, whatever Counter claims; an entry without its section is a bad
// entry.
std::vector<int32_t> LanguageEntriesPresent(Platform::TIniFile& list, int32_t counter);

// A language Id names a folder and goes to the server: 1 to 32 ASCII letters,
// digits, '_' or '-'. An entry with any other Id counts as bad.
// The whole text counts: an Id read from a file may hold a NUL, and one that
// does is bad, however plain the part before it.
bool IsValidLanguageId(const char* id);
bool IsValidLanguageId(std::string_view id);

// root + "/TEXT/LANGUAGE.INI".
TString LanguageListPath(const char* root);
// root + "/TEXT/" + id: the language's folder (the value of LangPath).
TString LanguageFolder(const char* root, const char* id);

}  // namespace Game
