/*
 * Holds the program's settings as globals with their starting values, and gives the two timeouts
 * in minutes, with a stored 0 read as the default.
 */
#include "client/foundation/config/settings.h"

namespace Game {

TString RootPath;
TString LangPath;
TString GamePath;
TString LastRace;
TString HelpFile;

std::atomic<uint16_t> Port = DefaultPort;
uint32_t CommonSets = DefaultCommonSets;
std::atomic<uint8_t> DataTimeout = DefaultDataTimeout;
uint8_t AutoSave = DefaultAutoSave;
std::atomic<uint8_t> SvrTimeout = DefaultSvrTimeout;
uint32_t PCSSize = DefaultPCSSize;
uint16_t MFFR = DefaultMFFR;
uint32_t SaveMailY = DefaultSaveMailY;
TString SkinName;
int32_t HueOffset = 0;
int32_t Saturation = 0;

TMainFormPlacement MainFormPlacement = {1, 0, 0, 400, 400};

int32_t LoadedLanguage = 0;
int32_t CurrentLanguage = 0;

uint8_t DataTimeoutMinutes() {
  // The atomic is read once, so the test and the result use the same value even if another thread
  // changes it in between.
  const uint8_t minutes = DataTimeout;
  return minutes ? minutes : DefaultDataTimeout;
}
uint8_t SvrTimeoutMinutes() {
  const uint8_t minutes = SvrTimeout;
  return minutes ? minutes : DefaultSvrTimeout;
}

}  // namespace Game
