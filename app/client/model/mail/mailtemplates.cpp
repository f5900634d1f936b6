/*
 * Fills the installed mail state's four text arrays from the language file, one section per array,
 * replacing whatever they held.
 */
#include "client/model/mail/mailtemplates.h"

#include <cstdio>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/model/mail/mailstate.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {
// Keys are numbered from 0, so out must have room for count texts. A missing key overwrites its
// entry with the empty text, leaving nothing from an earlier load.
void ReadSection(Platform::TIniFile& file, const char* section, const char* keyFormat, TString* out, int count) {
  for (int n = 0; n < count; ++n) {
    char key[8];
    std::snprintf(key, sizeof key, keyFormat, n);
    out[n] = file.ReadString(section, key, "").c_str();
  }
}
}  // namespace

void LoadMailTemplates() {
  Platform::TIniFile file(std::string(LangPath.c_str()) + "/RMAIL.TXT", true);
  ReadSection(file, "MSG", "M%03d", Mail().MailTemplates, kMailTemplateCount);
  ReadSection(file, "EFILTER", "M%02d", Mail().EventFilterNames, EventCategoryCount);
  ReadSection(file, "UFILTER", "M%02d", Mail().MailFilterNames, MailReceiverFilterCount);
  ReadSection(file, "NAME", "M%03d", Mail().EventKindNames, kMailTemplateCount);
}

}  // namespace Game
