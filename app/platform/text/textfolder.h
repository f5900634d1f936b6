// The folder of the current language's text files. The program owns the
// setting; the platform layer asks for it through a source the program
// installs, so a language change is seen at once.
#pragma once
#include <string>

namespace Platform {

using LanguageFolderSource = std::string (*)();

// A null source gives an empty folder (texts then fall back to their defaults).
void SetLanguageFolderSource(LanguageFolderSource source);
std::string LanguageFolder();

}  // namespace Platform
