// The window skin: the Fusion style with a palette whose hue and saturation
// follow the skin settings. An empty or unknown skin name gives the plain style.
#pragma once
#include <QColor>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Applies the skin to the whole application (a QApplication must exist).
// hueOffset is in degrees, saturation in percent (-100 grey .. 100 doubled).
// Returns true when a skin is in effect afterwards, false for the plain style.
bool ApplySkin(const char* name, int32_t hueOffset, int32_t saturation);

// The names of the skins the client has, in their stored spelling: a skin
// setting is one of these bare names or empty.
std::vector<std::string> SkinNames();

// The base colour of a known skin after the two adjustments; invalid for an
// unknown or empty name.
QColor SkinBaseColor(const char* name, int32_t hueOffset, int32_t saturation);

}  // namespace Platform
