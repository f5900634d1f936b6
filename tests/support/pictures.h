// The picture files the main window loads from the IMAGES folder of a program
// folder, written small: enough for a window to be created in a test.
#pragma once
#include <string>

namespace TestSupport {

// Writes every picture the main window needs into folder + "/IMAGES" (created);
// the name given as missing is left out. False when a file cannot be written.
bool WriteMainPictures(const std::string& folder, const std::string& missing = "");

}  // namespace TestSupport
