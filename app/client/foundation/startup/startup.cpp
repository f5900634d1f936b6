#include "client/foundation/startup/startup.h"

#include <string>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/loginkey.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/foundation/text/language.h"
#include "platform/ini/inifile.h"
#include "platform/kernel/filewrite.h"
#include "platform/kernel/folders.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/report.h"
#include "platform/text/codepage.h"
#include "platform/text/textfolder.h"

namespace Game {

namespace {

std::string Join(const TString& folder, const char* name) { return std::string(folder.c_str()) + name; }

bool Exists(const std::string& path) { return TFile::Exists(path.c_str()); }

// The folder whose "STARTUP.INI" the end-of-run writers use: the root folder
// when it still holds one, else the user's folder.
TString SettingsFolder() {
  if (!RootPath.IsBlank() && Exists(Join(RootPath, "/STARTUP.INI"))) return RootPath;
  return TString(Platform::UserFolder().c_str());
}

std::string LanguageSection(int32_t index) { return "Lang" + std::to_string(index); }

}  // namespace

TString ProgramFolder() { return TString(Platform::ProgramFolder().c_str()); }

void SetProgramFolder(const char* folder) { Platform::SetProgramFolder(folder ? folder : ""); }

namespace {

// The settings the settings dialog changes, in the order the file keeps them.
void WriteTunableSettings(Platform::TIniFile& ini) {
  ini.WriteInteger("Public", "CommonSets", static_cast<int32_t>(CommonSets));
  ini.WriteInteger("Public", "AutoSave", AutoSave);
  ini.WriteInteger("Public", "SvrTimeout", SvrTimeout);
  ini.WriteInteger("Public", "DataTimeout", DataTimeout);
  ini.WriteInteger("Public", "PCSSize", static_cast<int32_t>(PCSSize));
  ini.WriteInteger("Public", "MFFR", MFFR);
  ini.WriteInteger("Public", "SaveMailY", static_cast<int32_t>(SaveMailY));
  ini.WriteString("Skin", "Name", SkinName.c_str());
  ini.WriteInteger("Skin", "HueOffset", HueOffset);
  ini.WriteInteger("Skin", "Saturation", Saturation);
}

}  // namespace

void ConnectPlatformHooks() {
  Platform::SetReportHook([](const char* text) { LogMessage("%s", text); });
  Platform::SetLanguageFolderSource([] { return std::string(LangPath.c_str()); });
}

bool LoadStartupSettings() {
  // What the program writes goes to the user's folder, the program folder
  // itself unless that is an installed program's or cannot be written.
  const std::string program = Platform::ProgramFolder();
  const std::string user = Platform::UserFolder();
  if (!Platform::PrepareUserFolder(program, user)) {
    LogMessage("Error create STARTUP.INI...");
    return false;
  }
  const TString folder = user.c_str();
  const std::string iniPath = Join(folder, "/STARTUP.INI");
  if (!Exists(iniPath)) {
    TFile create;
    if (!create.Open(iniPath.c_str(), fmCreate)) {
      LogMessage("Error create STARTUP.INI...");
      return false;
    }
    create.Close();
  }
  Platform::TIniFile ini(iniPath);

  RootPath = ini.ReadString("Public", "RootPath", "").c_str();
  LangPath = ini.ReadString("Public", "LangPath", "").c_str();
  LastRace = ini.ReadString("Public", "LastRace", "").c_str();
  Port = static_cast<uint16_t>(ini.ReadInteger("Public", "Port", DefaultPort));

  if (RootPath.IsBlank() || !Exists(Join(RootPath, "/STARTUP.INI"))) {
    RootPath = folder;
    LangPath = "";
    LastRace = Join(RootPath, "/DATA/RACE1.DRC").c_str();
  }
  if (LastRace.IsBlank() || !TFile::Exists(LastRace.c_str())) LastRace = Join(RootPath, "/DATA/RACE1.DRC").c_str();

  if (!LoadLanguages(RootPath.c_str())) return false;

  if (!LangPath.IsBlank() && !Exists(Join(LangPath, "/ELEMENT.TXT"))) LangPath = "";
  if (LangPath.IsBlank()) {
    LangPath = folder;
    if (!Exists(Join(folder, "/TEXT/LANGUAGE.INI"))) {
      LogMessage("File TEXT/LANGUAGE.INI not found...");
      return false;
    }
    if (Program().ChooseLanguageHook) Program().ChooseLanguageHook();
    if (!Exists(Join(LangPath, "/ELEMENT.TXT"))) {
      LogMessage("Language resources not found...");
      return false;
    }
  }

  {
    Platform::TIniFile languages(Join(RootPath, "/TEXT/LANGUAGE.INI"));
    LoadedLanguage = languages.ReadInteger("Head", "Current", 0);
    CurrentLanguage = LoadedLanguage;
    Program().DefaultCharSet = languages.ReadInteger(LanguageSection(LoadedLanguage), "CharSet", 1);
    Platform::SetCodePage(Platform::CodePageForCharSet(Program().DefaultCharSet));
  }

  // One client at a time writes a folder's files: a second one would write
  // the same game files beside the first. It says so, in the player's
  // language, and ends before it writes anything.
  // A lock that cannot be had (its file a folder, a link, or one this user
  // cannot open) is refused the same way: the program cannot tell whether
  // another one writes there.
  Platform::TLockRefusal refusal = Platform::TLockRefusal::None;
  if (!Platform::LockFolder(user, &refusal)) {
    LoadElementLabels();
    constexpr char kText[] = "Another Orvane already uses the folder %s. Close it first; this one ends now.";
    constexpr char kUnusable[] =
        "The folder %s cannot be locked against a second Orvane (its file ORVANE.LCK cannot be opened); this one "
        "ends now.";
    if (refusal == Platform::TLockRefusal::Busy)
      LogMessage("%s", FormatLabel(FileErrorLabel(5, kText), kText, user.c_str()).c_str());
    else LogMessage("%s", FormatLabel(FileErrorLabel(7, kUnusable), kUnusable, user.c_str()).c_str());
    return false;
  }

  // 8- and 16-bit settings keep the low bits of what the file holds.
  CommonSets = static_cast<uint32_t>(ini.ReadInteger("Public", "CommonSets", DefaultCommonSets));
  DataTimeout = static_cast<uint8_t>(ini.ReadInteger("Public", "DataTimeout", DefaultDataTimeout));
  AutoSave = static_cast<uint8_t>(ini.ReadInteger("Public", "AutoSave", DefaultAutoSave));
  SvrTimeout = static_cast<uint8_t>(ini.ReadInteger("Public", "SvrTimeout", DefaultSvrTimeout));
  PCSSize = static_cast<uint32_t>(ini.ReadInteger("Public", "PCSSize", DefaultPCSSize));
  MFFR = static_cast<uint16_t>(ini.ReadInteger("Public", "MFFR", DefaultMFFR));
  SaveMailY = static_cast<uint32_t>(ini.ReadInteger("Public", "SaveMailY", DefaultSaveMailY));
  SkinName = ini.ReadString("Skin", "Name", DefaultSkinName).c_str();
  HueOffset = ini.ReadInteger("Skin", "HueOffset", 0);
  Saturation = ini.ReadInteger("Skin", "Saturation", 0);
  MainFormPlacement.IsMaximized = ini.ReadInteger("MainForm", "IsMaximized", 1);
  MainFormPlacement.Left = ini.ReadInteger("MainForm", "Left", 0);
  MainFormPlacement.Top = ini.ReadInteger("MainForm", "Top", 0);
  MainFormPlacement.Width = ini.ReadInteger("MainForm", "Width", 400);
  MainFormPlacement.Height = ini.ReadInteger("MainForm", "Height", 400);

  // The login key table must match the server's; only a player whose server uses
  // another one sets it. It is read, never written, so the file stays as it was.
  SetLoginKeyTable(nullptr);
  const std::string keyTable = ini.ReadString("Public", "LoginKeyTable", "");
  if (!keyTable.empty() && !SetLoginKeyTable(keyTable.c_str()))
    LogMessage("Warning: LoginKeyTable in STARTUP.INI is not 18 hexadecimal digits; the built-in table is used");

  HelpFile = Join(LangPath, "/ORVANE.HLP").c_str();
  // RootPath and LangPath keep their case: the file system tells case apart.

  {
    // Written once for all the keys.
    Platform::TIniFile::TBatch batch(ini);
    ini.WriteInteger("Public", "Port", Port);
    ini.WriteString("Public", "RootPath", RootPath.c_str());
    ini.WriteString("Public", "LangPath", LangPath.c_str());
    ini.WriteString("Public", "LastRace", LastRace.c_str());
    WriteTunableSettings(ini);
  }

  LoadElementLabels();

  if (ini.ReadInteger("Public", "Crush", 0) != 0) {
    if (Program().StartupCursorHook) Program().StartupCursorHook(TStartupCursor::Remember);
    // Cleared before the dialog: a crash inside it must not bring it back forever.
    ini.WriteInteger("Public", "Crush", 0);
    Platform::MessageBeep(0x40);
    if (Program().RepairFilesHook) Program().RepairFilesHook();
    if (Program().StartupCursorHook) Program().StartupCursorHook(TStartupCursor::Hourglass);
  }
  return true;
}

void SaveWindowState(bool crashed) {
  const std::string iniPath = Join(SettingsFolder(), "/STARTUP.INI");
  if (!Exists(iniPath)) return;
  Platform::TIniFile ini(iniPath);
  if (crashed) {
    ini.WriteInteger("Public", "Crush", 1);
    return;
  }
  // The normal place is kept in every state: a window manager that does not
  // maximise (or none at all) shows the window there.
  Platform::TIniFile::TBatch batch(ini);
  ini.WriteInteger("MainForm", "IsMaximized", MainFormPlacement.IsMaximized);
  ini.WriteInteger("MainForm", "Left", MainFormPlacement.Left);
  ini.WriteInteger("MainForm", "Top", MainFormPlacement.Top);
  ini.WriteInteger("MainForm", "Width", MainFormPlacement.Width);
  ini.WriteInteger("MainForm", "Height", MainFormPlacement.Height);
}

void SaveLastRace(const std::string& path) {
  LastRace = path.c_str();
  const std::string iniPath = Join(SettingsFolder(), "/STARTUP.INI");
  if (!Exists(iniPath)) return;
  Platform::TIniFile ini(iniPath);
  ini.WriteString("Public", "LastRace", path);
}

void SaveStartupSettings() {
  const TString folder = SettingsFolder();
  const std::string iniPath = Join(folder, "/STARTUP.INI");
  if (!Exists(iniPath)) return;
  std::string id;
  {
    Platform::TIniFile languages(Join(folder, "/TEXT/LANGUAGE.INI"));
    id = languages.ReadString(LanguageSection(CurrentLanguage), "Id", "Error");
  }
  Platform::TIniFile ini(iniPath);
  // An Id that is not a plain folder name would point outside TEXT/: keep the
  // language folder on record instead.
  if (IsValidLanguageId(id)) ini.WriteString("Public", "LangPath", Join(folder, "/TEXT/") + id);
  WriteTunableSettings(ini);
}

}  // namespace Game
