/*
 * Builds the settings tabs in code and keeps their controls in step with the working copy in Data.
 * LoadParamsTab fills the copy and ShowParamsTab puts it into the controls; the player's edits go
 * back through handlers that write Data and call UpdateParamsButtons. m_Filling is above zero
 * while code sets the controls, and the handlers then leave Data alone. Leaving a tab or closing
 * the dialog with unsaved changes goes through AskSave. Turning the skin on or off closes the
 * dialog with Reopen set, and ShowParamsDialog applies the switch and runs it again.
 */
#include "client/ui/dialogs/player/params.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/session/forms/universe.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/mainservices.h"
#include "platform/text/codepage.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"
#include "platform/ui/skin.h"
#include "platform/ui/updown.h"

namespace Game {

namespace {

// Width and height in pixels of one emblem; the emblems lie side by side in a single strip image.
constexpr int kEmblemSize = 32;
// The highest emblem number on offer, even when the strip holds more.
constexpr int kEmblemLimit = 49;
// The page number of a tab, as its Save and Undo buttons carry it.
const char* const kTabNames[4] = {"tbCommon", "tbUpdData", "tbPlayer", "tbSkins"};

// The skin as the application shows it: whether one is in effect, and which.
bool g_SkinOn = false;
std::string g_SkinShown;

// g_SkinShown keeps its name while the skin is off; g_SkinOn decides whether that name is passed
// on.
void ApplyShownSkin(int32_t hue, int32_t saturation) {
  Platform::ApplySkin(g_SkinOn ? g_SkinShown.c_str() : "", hue, saturation);
}

// The parent owns the label, so nothing here deletes it. The text is left empty, since captions
// are set by ApplyLanguage.
QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h = 17) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

QCheckBox* Check(QWidget* parent, const char* name, int x, int y, int w) {
  auto* c = new QCheckBox(parent);
  c->setObjectName(name);
  c->setGeometry(x, y, w, 20);
  return c;
}

// Swaps the edit's one-letter prefix for "ud", so "eFoo" becomes "udFoo". The name must not be
// empty, as its first character is skipped unseen.
std::string UpDownName(const char* editName) { return std::string("ud") + (editName + 1); }
std::string LabelName(const char* editName, const char* prefix) { return std::string(prefix) + (editName + 1); }

// Gives 0 before the main services or the pictures exist. A strip 320 pixels wide holds 320 / 32 =
// 10 emblems.
int EmblemCount() {
  if (MainServices() == nullptr || MainServices()->Pictures().imgEmblems.Images.empty()) return 0;
  return MainServices()->Pictures().imgEmblems.Images.front().width() / kEmblemSize;
}

}  // namespace

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------

TFParams::TFParams(QWidget* owner) : QDialog(owner) {
  setObjectName("FParams");
  setFixedSize(490, 352);
  ParamsTabs = new QTabWidget(this);
  ParamsTabs->setObjectName("ParamsTabs");
  ParamsTabs->setGeometry(0, 0, 490, 352);
  // The order fixes each page's index, which kTabNames, bnSave, bnUndo and the pt constants given
  // to setCurrentIndex all share.
  QWidget** pages[4] = {&tbCommon, &tbUpdData, &tbPlayer, &tbSkins};
  for (int t = 0; t < 4; ++t) {
    *pages[t] = new QWidget();
    (*pages[t])->setObjectName(kTabNames[t]);
    ParamsTabs->addTab(*pages[t], QString());
    bnSave[t] = new QPushButton(*pages[t]);
    bnSave[t]->setObjectName(("bnSave" + std::to_string(t)).c_str());
    bnSave[t]->setGeometry(388, 252, 86, 25);
    bnUndo[t] = new QPushButton(*pages[t]);
    bnUndo[t]->setObjectName(("bnUndo" + std::to_string(t)).c_str());
    bnUndo[t]->setGeometry(388, 284, 86, 25);
    bnSave[t]->setEnabled(false);
    bnUndo[t]->setEnabled(false);
    connect(bnSave[t], &QPushButton::clicked, this, [this, t] { SaveParamsTab(t); });
    // Undo reads the stored values again and shows them; ShowParamsTab ends by setting both
    // buttons, so they need no separate step here.
    connect(bnUndo[t], &QPushButton::clicked, this, [this, t] {
      LoadParamsTab(t);
      ShowParamsTab(t);
      if (t == ptPlayer) RaceEmblem->update();
    });
  }

  // Tab 0: the nine switches on the left, the numbers and the language on the right.
  for (int i = 0; i < 9; ++i) {
    const TParamsCheck& c = CommonChecks[i];
    commonChecks[i] = Check(tbCommon, c.Name, 12, 10 + 24 * i, 222);
    // toggled fires for setChecked as well as for a click, so without the m_Filling test
    // ShowParamsTab would write back into Data while filling.
    connect(commonChecks[i], &QCheckBox::toggled, this, [this, i](bool on) {
      if (m_Filling > 0) return;
      Data.SetCheck(ptCommon, CommonChecks[i].Bit, on);
      UpdateParamsButtons(ActiveTab());
    });
  }
  for (int i = 0; i < 5; ++i) {
    const TParamsNumber& n = CommonNumbers[i];
    const int y = 10 + 28 * i;
    commonLabels[i] = Label(tbCommon, LabelName(n.Name, "s").c_str(), 238, y + 2, 128);
    commonEdits[i] = new QLineEdit(tbCommon);
    commonEdits[i]->setObjectName(n.Name);
    commonEdits[i]->setGeometry(366, y, 36, 21);
    // Typing is blocked, so the number changes through the up-down, whose OnClick writes Data.
    commonEdits[i]->setReadOnly(true);
    commonUpDowns[i] = new Platform::TUpDown(tbCommon, n.Min, n.Max, n.Step, false);
    commonUpDowns[i]->setObjectName(UpDownName(n.Name).c_str());
    commonUpDowns[i]->setGeometry(402, y, 16, 21);
    commonUpDowns[i]->SetAssociate(commonEdits[i]);
    commonUnits[i] = Label(tbCommon, LabelName(n.Name, "s2").c_str(), 422, y + 2, 62);
    commonUpDowns[i]->OnClick = [this, i] {
      if (m_Filling > 0) return;
      const int32_t v = commonUpDowns[i]->Position();
      // The cases follow the order of CommonNumbers and of the numbers array in ShowParamsTab;
      // change all three together. The casts narrow to each field's width, so a range in
      // CommonNumbers must fit its field: 256 would become 0 in an 8-bit one.
      switch (i) {
        case 0:
          Data.Common.AutoSave = static_cast<uint8_t>(v);
          break;
        case 1:
          Data.Common.SvrTimeout = static_cast<uint8_t>(v);
          break;
        case 2:
          Data.Common.DataTimeout = static_cast<uint8_t>(v);
          break;
        case 3:
          Data.Common.SaveMailY = static_cast<uint32_t>(v);
          break;
        case 4:
          Data.Common.MFFR = static_cast<uint16_t>(v);
          break;
      }
      UpdateParamsButtons(ActiveTab());
    };
  }
  sLanguage = Label(tbCommon, "sLanguage", 238, 158, 244);
  cbLanguage = new QComboBox(tbCommon);
  cbLanguage->setObjectName("cbLanguage");
  cbLanguage->setGeometry(238, 178, 180, 22);
  // Clearing and refilling the list fires this signal too. The m_Filling test keeps the index of
  // -1 that an emptied list reports out of Data.Common.Language.
  connect(cbLanguage, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (m_Filling > 0) return;
    Data.Common.Language = index;
    UpdateParamsButtons(ActiveTab());
  });
  bnSetRepair = new QPushButton(tbCommon);
  bnSetRepair->setObjectName("bnSetRepair");
  bnSetRepair->setGeometry(12, 252, 250, 25);
  connect(bnSetRepair, &QPushButton::clicked, this, &TFParams::bnSetRepairClick);

  // Tab 1: the update data in three groups.
  gbPlanet = new QGroupBox(tbUpdData);
  gbPlanet->setObjectName("gbPlanet");
  gbPlanet->setGeometry(8, 6, 232, 124);
  gbFleet = new QGroupBox(tbUpdData);
  gbFleet->setObjectName("gbFleet");
  gbFleet->setGeometry(246, 6, 232, 124);
  gbScan = new QGroupBox(tbUpdData);
  gbScan->setObjectName("gbScan");
  gbScan->setGeometry(8, 136, 372, 176);
  // Checks 0 to 3 go to the planet group, 4 and 5 to the fleet group and 6 to the scan group. The
  // row starts again in each group: check 5 has row 1 and so y = 22 + 24 = 46.
  for (int i = 0; i < 7; ++i) {
    QGroupBox* group = i < 4 ? gbPlanet : (i < 6 ? gbFleet : gbScan);
    const int row = i < 4 ? i : (i < 6 ? i - 4 : 0);
    updateChecks[i] = Check(group, UpdateChecks[i].Name, 10, 22 + 24 * row, 216);
    connect(updateChecks[i], &QCheckBox::toggled, this, [this, i](bool on) {
      if (m_Filling > 0) return;
      Data.SetCheck(ptUpdData, UpdateChecks[i].Bit, on);
      UpdateParamsButtons(ActiveTab());
    });
  }
  for (int i = 0; i < 2; ++i) {
    const TParamsNumber& n = UpdateNumbers[i];
    const int y = 56 + 32 * i;
    updateLabels[i] = Label(gbScan, LabelName(n.Name, "s").c_str(), 10, y + 2, 190);
    updateEdits[i] = new QLineEdit(gbScan);
    updateEdits[i]->setObjectName(n.Name);
    updateEdits[i]->setGeometry(204, y, 48, 21);
    updateUpDowns[i] = new Platform::TUpDown(gbScan, n.Min, n.Max, n.Step, false);
    updateUpDowns[i]->setObjectName(UpDownName(n.Name).c_str());
    updateUpDowns[i]->setGeometry(252, y, 16, 21);
    updateUpDowns[i]->SetAssociate(updateEdits[i]);
    updateUnits[i] = Label(gbScan, LabelName(n.Name, "s2").c_str(), 274, y + 2, 92);
    updateUpDowns[i]->OnClick = [this, i] {
      if (m_Filling > 0) return;
      const int32_t v = updateUpDowns[i]->Position();
      if (i == 0) Data.Update.PeriodOutScr = static_cast<uint16_t>(v);
      else Data.Update.PeriodOldPI = static_cast<uint8_t>(v);
      UpdateParamsButtons(ActiveTab());
    };
  }

  // Tab 2: the race name, login, password, emblem and player modes.
  sRaceName = Label(tbPlayer, "sRaceName", 12, 14, 150);
  eRaceName = new QLineEdit(tbPlayer);
  eRaceName->setObjectName("eRaceName");
  eRaceName->setGeometry(170, 12, 240, 21);
  eRaceName->setMaxLength(30);
  sLognName = Label(tbPlayer, "sLognName", 12, 44, 150);
  vLogin = Label(tbPlayer, "vLogin", 170, 44, 240);
  sPassword = Label(tbPlayer, "sPassword", 12, 74, 150);
  ePassword = new QLineEdit(tbPlayer);
  ePassword->setObjectName("ePassword");
  ePassword->setGeometry(170, 72, 100, 21);
  ePassword->setMaxLength(8);
  ePassword->setEchoMode(QLineEdit::Password);
  // textEdited fires for the player's typing but not for setText, so the handlers can put
  // corrected text back without calling themselves, and ShowParamsTab can fill the fields without
  // waking them.
  connect(eRaceName, &QLineEdit::textEdited, this, [this] { eRaceNameChange(); });
  connect(ePassword, &QLineEdit::textEdited, this, [this] { ePasswordChange(); });
  RaceEmblem = new QWidget(tbPlayer);
  RaceEmblem->setObjectName("RaceEmblem");
  RaceEmblem->setGeometry(170, 104, kEmblemSize, kEmblemSize);
  // The emblem is a plain widget; the dialog's eventFilter paints it.
  RaceEmblem->installEventFilter(this);
  udEmblems = new Platform::TUpDown(tbPlayer, 0, kEmblemLimit, 1, true);
  udEmblems->setObjectName("udEmblems");
  udEmblems->setGeometry(206, 104, 16, kEmblemSize);
  udEmblems->OnClick = [this] {
    // The repaint comes before the m_Filling test, so the picture follows the up-down even when
    // Data must not be written.
    RaceEmblem->update();
    if (m_Filling > 0) return;
    Data.Player.Emblem = static_cast<uint8_t>(udEmblems->Position());
    UpdateParamsButtons(ActiveTab());
  };
  for (int i = 0; i < 4; ++i) {
    playerChecks[i] = Check(tbPlayer, PlayerChecks[i].Name, 12, 152 + 24 * i, 360);
    connect(playerChecks[i], &QCheckBox::toggled, this, [this, i](bool on) {
      if (m_Filling > 0) return;
      Data.SetCheck(ptPlayer, PlayerChecks[i].Bit, on);
      // The second check can be used only while the third is off. ShowParamsTab applies the same
      // rule itself, because this handler returns early during filling.
      playerChecks[1]->setEnabled(!playerChecks[2]->isChecked());
      UpdateParamsButtons(ActiveTab());
    });
  }

  // Tab 3: the skin.
  sSkinName = Label(tbSkins, "sSkinName", 12, 14, 360);
  cbSkinName = new QComboBox(tbSkins);
  cbSkinName->setObjectName("cbSkinName");
  cbSkinName->setGeometry(12, 34, 220, 22);
  // activated reports the player's choice and not setCurrentIndex, so SelectSkin can move the list
  // without being called again.
  connect(cbSkinName, &QComboBox::activated, this, &TFParams::cbSkinNameChange);
  sSkinHue = Label(tbSkins, "sSkinHue", 12, 74, 360);
  trkSkinHue = new QSlider(Qt::Horizontal, tbSkins);
  trkSkinHue->setObjectName("trkSkinHue");
  trkSkinHue->setGeometry(12, 94, 360, 24);
  trkSkinHue->setRange(0, 359);
  sSkinSat = Label(tbSkins, "sSkinSat", 12, 134, 360);
  trkSkinSat = new QSlider(Qt::Horizontal, tbSkins);
  trkSkinSat->setObjectName("trkSkinSat");
  trkSkinSat->setGeometry(12, 154, 360, 24);
  trkSkinSat->setRange(-100, 100);
  for (QSlider* s : {trkSkinHue, trkSkinSat}) {
    s->setPageStep(10);
    connect(s, &QSlider::valueChanged, this, [this] { RefreshSliderLabels(); });
    // The working value and the preview follow when the player lets go.
    auto commit = [this, s] {
      // Dragging changes the labels at once, but Data and the skin wait for this step, so the skin
      // isn't applied again for each pixel of the drag.
      if (m_Filling > 0) return;
      (s == trkSkinHue ? Data.Skin.HueOffset : Data.Skin.Saturation) = s->value();
      ApplyShownSkin(Data.Skin.HueOffset, Data.Skin.Saturation);
      UpdateParamsButtons(ActiveTab());
    };
    connect(s, &QSlider::sliderReleased, this, commit);
    connect(s, &QSlider::actionTriggered, this, [s, commit](int action) {
      // Qt sends actionTriggered before the slider's value is updated, so a direct call would read
      // the old value. The queued call runs afterwards and reads the new one. A drag reports
      // SliderMove and is committed by sliderReleased instead.
      if (action != QAbstractSlider::SliderMove) QMetaObject::invokeMethod(s, commit, Qt::QueuedConnection);
    });
  }

  // Connected after the pages are added, so building the tabs doesn't set it off.
  connect(ParamsTabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (m_Filling > 0 || index == m_Tab || index < 0) return;
    const int to = index;
    ++m_Filling;
    // The signal comes when the page has already changed, so the old page is put back before the
    // question is asked. Going from tab 0 to 2 with unsaved edits returns to 0 and asks; Cancel
    // stays there, while No goes on to 2. m_Filling keeps these two moves from being handled as
    // changes of their own.
    ParamsTabs->setCurrentIndex(m_Tab);
    --m_Filling;
    if (!ParamsTabsChanging()) return;
    ++m_Filling;
    ParamsTabs->setCurrentIndex(to);
    --m_Filling;
    ParamsTabsChange(to);
  });

  g_SkinShown = SkinName.c_str();
  // A skin counts as on when the platform finds a valid base colour for its name. SkinActive is
  // the state wanted and g_SkinOn the state in effect; they start equal.
  g_SkinOn = Platform::SkinBaseColor(SkinName.c_str(), 0, 0).isValid();
  SkinActive = g_SkinOn ? 1 : 0;
  // Must come last, as it sets texts on controls from all four tabs.
  ApplyLanguage();
}

// Reads m_Tab and not the tab widget's index, because during a change the widget already points at
// the new page while the edits belong to the old one.
int TFParams::ActiveTab() const { return m_Tab; }

void TFParams::ApplyLanguage() {
  setProperty("HelpContext", 586);
  Platform::LoadControlCaptions(this);
  setWindowTitle(Platform::ControlText("FParams", "Caption"));
  // The letters a race name holds, told while the name is edited and when a
  // typed letter is dropped.
  // A paragraph, so that the long rule wraps on a narrow screen; its signs are text.
  eRaceName->setToolTip(QStringLiteral("<p>") + Platform::ControlText("FParams", "RaceNameLetters").toHtmlEscaped() +
                        QStringLiteral("</p>"));
  for (int t = 0; t < 4; ++t) ParamsTabs->setTabText(t, Platform::ControlText("FParams", kTabNames[t]));
  ChangeLangText = Platform::ReadControlText("FParams", "vChangeLang");
  for (int t = 0; t < 4; ++t) {
    // Tabs 1 and 2 hold values the server keeps, so their button gets the bnSend text.
    bnSave[t]->setText(Platform::ControlText("FParams", t == 1 || t == 2 ? "bnSend" : "bnSave"));
    bnUndo[t]->setText(Platform::ControlText("FParams", "bnUndo"));
  }
  // The race wizard's labels where its texts exist.
  for (QLabel* l : {sRaceName, sLognName, sPassword}) {
    // The object name is the key of the text, so renaming one of these labels loses its caption.
    // An empty result leaves the present caption alone.
    const QString text = Platform::ControlText("FRaceWizard", l->objectName().toUtf8().constData());
    if (!text.isEmpty()) l->setText(text);
  }
  for (int i = 0; i < 3; ++i) commonUnits[i]->setText(Platform::ToQString(lblTimeM[1].c_str()));
  commonUnits[3]->setText(Platform::ToQString(lblTimeM[5].c_str()));
  commonUnits[4]->setText("%");
  updateUnits[0]->setText(Platform::ToQString(lblTimeM[3].c_str()));
  updateUnits[1]->setText(Platform::ToQString(lblTimeM[5].c_str()));
  // The stems are kept because RefreshSliderLabels joins them with the current value each time a
  // slider moves.
  m_HueStem = Platform::ReadControlText("FParams", "sSkinHue");
  m_SatStem = Platform::ReadControlText("FParams", "sSkinSat");
  m_NoSkin = Platform::ControlText("FParams", "sSkinDisableItem");
  ++m_Filling;
  cbSkinName->clear();
  // The no-skin entry takes index 0, so the skins start at 1; SelectSkin and cbSkinNameChange rely
  // on this. The refill loses the selection until SelectSkin sets it again.
  cbSkinName->addItem(m_NoSkin);
  for (const std::string& name : Platform::SkinNames()) cbSkinName->addItem(QString::fromStdString(name));
  --m_Filling;
  RefreshSliderLabels();
}

void TFParams::RefreshSliderLabels() {
  sSkinHue->setText(Platform::ToQString((m_HueStem + " " + std::to_string(trkSkinHue->value())).c_str()));
  sSkinSat->setText(Platform::ToQString((m_SatStem + " " + std::to_string(trkSkinSat->value())).c_str()));
}

void TFParams::LoadParamsTab(int tab) {
  // The maximum is set here, before ShowParamsTab sets the position, so that the position meets
  // the present range. 10 emblems give 9 and 60 give the limit of 49.
  if (tab == ptPlayer) udEmblems->SetMaximum(std::min(EmblemCount() - 1, kEmblemLimit));
  Data.Load(tab);
}

void TFParams::ShowParamsTab(int tab) {
  // A counter and not a flag, since SelectSkin raises and lowers it again inside this function.
  ++m_Filling;
  switch (tab) {
    case ptCommon: {
      for (int i = 0; i < 9; ++i) commonChecks[i]->setChecked(Data.Checked(ptCommon, CommonChecks[i].Bit));
      const int32_t numbers[5] = {Data.Common.AutoSave, Data.Common.SvrTimeout, Data.Common.DataTimeout,
                                  static_cast<int32_t>(Data.Common.SaveMailY), Data.Common.MFFR};
      for (int i = 0; i < 5; ++i) commonUpDowns[i]->SetPosition(numbers[i]);
      // The repair button stays off unless a server is selected, is found in the list and has no
      // repair asked for yet.
      bnSetRepair->setEnabled(false);
      SelectedServer.clear();
      TString name;
      if (Session().FServers != nullptr && Session().FServers->SelectedServerName(name)) SelectedServer = name.c_str();
      if (!SelectedServer.empty() && Session().Servers != nullptr) {
        const TIServer* entry = Session().Servers->FindByName(SelectedServer.c_str());
        if (entry != nullptr && entry->NeedRepair == 0) bnSetRepair->setEnabled(true);
      }
      cbLanguage->clear();
      // Each name in its own language's letters, whatever language runs.
      for (const TLanguageName& n : LanguageNames())
        cbLanguage->addItem(Platform::ToQString(n.Name.c_str(), Platform::CodePageForCharSet(n.CharSet)));
      // The stored language is a position in LanguageNames(), so the list must keep that order.
      cbLanguage->setCurrentIndex(Data.Common.Language);
      break;
    }
    case ptUpdData:
      for (int i = 0; i < 7; ++i) updateChecks[i]->setChecked(Data.Checked(ptUpdData, UpdateChecks[i].Bit));
      updateUpDowns[0]->SetPosition(Data.Update.PeriodOutScr);
      updateUpDowns[1]->SetPosition(Data.Update.PeriodOldPI);
      break;
    case ptPlayer:
      vLogin->setText(Session().Universe != nullptr ? Platform::ToQString(Session().Universe->Registration.LognName)
                                                    : QString());
      eRaceName->setText(Platform::ToQString(Data.Player.RaceName.c_str()));
      ePassword->setText(Platform::ToQString(Data.Player.Password.c_str()));
      udEmblems->SetPosition(Data.Player.Emblem);
      for (int i = 0; i < 4; ++i) playerChecks[i]->setChecked(Data.Checked(ptPlayer, PlayerChecks[i].Bit));
      playerChecks[1]->setEnabled(!playerChecks[2]->isChecked());
      RaceEmblem->update();
      break;
    case ptSkins:
      trkSkinHue->setValue(Data.Skin.HueOffset);
      trkSkinSat->setValue(Data.Skin.Saturation);
      SelectSkin(Data.Skin.Name);
      // SelectSkin applies the skin only when its name changes. This call brings back the stored
      // hue and saturation when Undo reverts the sliders alone.
      if (g_SkinOn) ApplyShownSkin(Data.Skin.HueOffset, Data.Skin.Saturation);
      RefreshSliderLabels();
      break;
  }
  --m_Filling;
  UpdateParamsButtons(tab);
}

// Save and Undo are switched together from one comparison, so each handler that writes Data must
// call this afterwards.
void TFParams::UpdateParamsButtons(int tab) {
  if (tab < 0 || tab > 3) return;
  const bool differs = Data.Differs(tab);
  bnSave[tab]->setEnabled(differs);
  bnUndo[tab]->setEnabled(differs);
}

// When a save to the server tabs fails, the function returns before the buttons are updated. Save
// then stays enabled, which AskSave takes as a sign that the edits are still pending.
void TFParams::SaveParamsTab(int tab) {
  switch (tab) {
    case ptCommon:
      // A true result calls for the ChangeLangText message. Inform, when set, takes the place of
      // the message box.
      if (Data.SaveCommon()) {
        if (Inform) Inform(Platform::ToQString(lblCommonF[0].c_str()), Platform::ToQString(ChangeLangText.c_str()));
        else
          Platform::TellPlayer(this, Platform::ToQString(lblCommonF[0].c_str()),
                               Platform::ToQString(ChangeLangText.c_str()));
      }
      break;
    case ptUpdData:
      if (!Data.SaveUpdateData(ClientIsLive())) return;
      break;
    case ptPlayer:
      if (!Data.SavePlayer(ClientIsLive())) return;
      break;
    case ptSkins:
      Data.SaveSkin();
      break;
  }
  UpdateParamsButtons(tab);
}

// Makes name the chosen skin in the list, in Data and in SkinActive. A name that is empty or not
// in the list falls back to no skin. The argument can be Data.Skin.Name itself, as in
// ShowParamsTab, so it must not be read after that field is cleared.
void TFParams::SelectSkin(const std::string& name) {
  const int found = name.empty() ? -1 : cbSkinName->findText(QString::fromStdString(name), Qt::MatchExactly);
  ++m_Filling;
  if (found >= 1) {
    cbSkinName->setCurrentIndex(found);
    // Going from one skin to another is previewed at once with the dialog open. While no skin is
    // in effect the name is just remembered, and ShowParamsDialog applies it.
    if (g_SkinShown != name) {
      g_SkinShown = name;
      if (g_SkinOn) ApplyShownSkin(Data.Skin.HueOffset, Data.Skin.Saturation);
    }
    SkinActive = 1;
    Data.Skin.Name = name;
  } else {
    cbSkinName->setCurrentIndex(0);
    Data.Skin.Name.clear();
    SkinActive = 0;
  }
  --m_Filling;
  UpdateParamsButtons(ActiveTab());
  // Hue and saturation have nothing to act on without a skin, so the sliders work from index 1 up.
  trkSkinHue->setEnabled(cbSkinName->currentIndex() >= 1);
  trkSkinSat->setEnabled(cbSkinName->currentIndex() >= 1);
  // Reached when the wanted state differs from the one in effect. Picking a skin while none is on
  // gives SkinActive 1 against g_SkinOn false, so the dialog closes itself with Reopen set; Data
  // keeps the unsaved choice.
  if ((g_SkinOn ? 1 : 0) != SkinActive) {
    Reopen = 1;
    done(QDialog::Rejected);
  }
}

void TFParams::cbSkinNameChange(int index) {
  SelectSkin(index >= 1 ? cbSkinName->itemText(index).toStdString() : std::string());
}

void TFParams::bnSetRepairClick() {
  bnSetRepair->setEnabled(false);
  // The server is looked up by name again, so one that has left the list since the tab was shown
  // is passed over.
  TIServer* entry = Session().Servers != nullptr ? Session().Servers->FindByName(SelectedServer.c_str()) : nullptr;
  if (entry == nullptr) return;
  entry->SetNeedRepair(1);
  NotifyMainForm(nkMain, mnServerState, 0);
}

void TFParams::eRaceNameChange() {
  const std::string text = Platform::FromQString(eRaceName->text());
  const std::string filtered = FilteredRaceName(text);
  // The text is put back only when the filter dropped something, because setText moves the cursor;
  // it is then placed at the end.
  if (filtered != text) {
    eRaceName->setText(Platform::ToQString(filtered.c_str()));
    eRaceName->setCursorPosition(eRaceName->text().size());
  }
  // The tip tells the player which letters are allowed, using the rule text ApplyLanguage stored
  // as the field's tooltip.
  if (RaceNameCut(text, filtered))
    QToolTip::showText(eRaceName->mapToGlobal(QPoint(0, eRaceName->height())), eRaceName->toolTip(), eRaceName);
  if (m_Filling > 0) return;
  Data.Player.RaceName = filtered;
  UpdateParamsButtons(ActiveTab());
}

void TFParams::ePasswordChange() {
  const std::string text = Platform::FromQString(ePassword->text());
  const std::string filtered = FilteredPassword(text);
  // Works as in eRaceNameChange but shows no tip: the dropped characters just vanish from the
  // field.
  if (filtered != text) {
    ePassword->setText(Platform::ToQString(filtered.c_str()));
    ePassword->setCursorPosition(ePassword->text().size());
  }
  if (m_Filling > 0) return;
  Data.Player.Password = filtered;
  UpdateParamsButtons(ActiveTab());
}

// Returns true when the tab may be left. Yes gives true if the save went through, No gives true,
// and Cancel or any other answer gives false. Ask, when set, answers in place of the message box.
bool TFParams::AskSave(bool withCancel) {
  const QString title = Platform::ToQString(lblCommonF[1].c_str());
  const QString text = Platform::ToQString(lblCommonF[9].c_str());
  int answer;
  if (Ask) {
    answer = Ask(title, text, withCancel);
  } else {
    answer = Platform::ShowMessageBox(
        this, QMessageBox::Question, title, text,
        withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No);
  }
  const int tab = ActiveTab();
  if (answer == QMessageBox::Yes) {
    SaveParamsTab(tab);
    // SaveParamsTab returns nothing, so success is read from its Save button, which goes off when
    // Data no longer differs from the stored values.
    return !bnSave[tab]->isEnabled();
  }
  if (answer == QMessageBox::No) {
    // Skin edits have already been previewed, so refusing them must bring the stored skin back.
    // Edits on the other tabs stay in Data until that tab is loaded again.
    if (tab == ptSkins) {
      LoadParamsTab(ptSkins);
      ShowParamsTab(ptSkins);
    }
    return true;
  }
  return false;
}

bool TFParams::ParamsTabsChanging() {
  // An enabled Save button is the mark of unsaved edits; without it the change goes ahead unasked.
  if (!bnSave[ActiveTab()]->isEnabled()) return true;
  return AskSave(true);
}

void TFParams::ParamsTabsChange(int tab) {
  // m_Tab must be set before the tab is shown, because SelectSkin updates the buttons of
  // ActiveTab(). Loading anew also drops edits the player declined to save.
  m_Tab = tab;
  static const int kHelp[4] = {586, 589, 588, 0};
  setProperty("HelpContext", kHelp[tab]);
  LoadParamsTab(tab);
  ShowParamsTab(tab);
}

void TFParams::FormActivate() {
  // After a skin switch the dialog returns to the skin tab without loading, since a load would
  // throw away the choice just made. On an ordinary opening it starts at tab 0 with fresh values.
  if (Reopen != 0) {
    Reopen = 0;
    ++m_Filling;
    ParamsTabs->setCurrentIndex(ptSkins);
    --m_Filling;
    m_Tab = ptSkins;
    if (g_SkinOn) ApplyShownSkin(Data.Skin.HueOffset, Data.Skin.Saturation);
  } else {
    ++m_Filling;
    ParamsTabs->setCurrentIndex(ptCommon);
    --m_Filling;
    // The tab handler ignores changes made under m_Filling, so m_Tab has to be set by hand.
    m_Tab = ptCommon;
    LoadParamsTab(ptCommon);
    ShowParamsTab(ptCommon);
  }
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  const bool loaded = (Server().UniverseState & usLoaded) != 0;
  // The current page is tab 0 or 3 at this point, so hiding these two can't take away the page
  // being shown.
  ParamsTabs->setTabVisible(ptUpdData, loaded);
  ParamsTabs->setTabVisible(ptPlayer, loaded);
}

void TFParams::FormHide() {
  // The dialog is already closing, so the question has no Cancel and its result isn't used. With
  // Reopen set it closed itself and will come back with its edits, so nothing is asked.
  if (Reopen == 0 && bnSave[ActiveTab()]->isEnabled()) AskSave(false);
}

void TFParams::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs at each showing, including the second one after a skin switch; this is where Reopen is
  // cleared.
  FormActivate();
}

void TFParams::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  FormHide();
}

void TFParams::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // done hides the dialog, so Escape also leads to FormHide and its question about unsaved
    // edits.
    done(QDialog::Rejected);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Draws the chosen emblem by copying a 32 pixel square from the strip: position 3 starts at x =
// 96. Returning true ends the paint event here, and with no pictures loaded nothing is drawn.
bool TFParams::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RaceEmblem && event->type() == QEvent::Paint) {
    QPainter painter(RaceEmblem);
    if (MainServices() != nullptr && !MainServices()->Pictures().imgEmblems.Images.empty())
      painter.drawImage(0, 0, MainServices()->Pictures().imgEmblems.Images.front(), udEmblems->Position() * kEmblemSize,
                        0, kEmblemSize, kEmblemSize);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ShowParamsDialog(TFParams* dialog) {
  if (dialog == nullptr) return;
  for (;;) {
    dialog->exec();
    // Reopen still set after exec means the dialog closed itself to switch the skin. The switch is
    // applied while it is hidden, and the next exec clears Reopen through FormActivate; a close by
    // the player leaves it 0 and ends the loop.
    if (dialog->Reopen == 0) break;
    g_SkinOn = dialog->SkinActive != 0;
    // g_SkinOn is set on the line before because ApplyShownSkin reads it. With the skin going off,
    // hue and saturation are passed as 0.
    ApplyShownSkin(g_SkinOn ? dialog->Data.Skin.HueOffset : 0, g_SkinOn ? dialog->Data.Skin.Saturation : 0);
  }
}

}  // namespace Game
