/*
 * Runs a five-page dialog that edits a race record. RaceToControls fills the widgets from a
 * RaceRecord, Controls gathers them into a TRaceControls, and ControlsToRace turns that back into
 * a record. User changes lead to UpdateRacePoints, which evaluates the whole set of controls
 * again, shows the points and decides whether Finish is available. OwnRace is the record the
 * controls are compared with on Open and Finish, and a completed save replaces it. The functions
 * at the end prepare the wizard, run a dialog and, where a record was passed in, hand OwnRace back
 * unless the user cancelled.
 */
#include "client/ui/dialogs/player/race.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cstdio>
#include <vector>

#include "client/foundation/config/gametables.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/labels.h"
#include "client/session/racefile.h"
#include "client/session/universe.h"
#include "client/ui/commands/planet/envgauge.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/repairlogin.h"
#include "client/ui/main/frame/mainservices.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"
#include "platform/ui/updown.h"

namespace Game {

namespace {

constexpr int kRaceEmblemSize = 32;
constexpr int kStyleSize = 64;
// Used both as the pages' object names and as the keys of their tab titles, in page order.
const char* const kRaceTabNames[5] = {"TabStep1", "TabStep2", "TabStep3", "TabStep4", "TabStep5"};
const int kHelpContexts[5] = {502, 503, 504, 505, 506};
// Base names: BuildStep3 puts "s", "e" or "ud" in front for the label, the edit and the up-down,
// and ApplyLanguage looks texts up by those full names.
const char* const kEconomyNames[7] = {"NColonistYTo1Resource", "NResourceYFrom10Factory", "NResourceBuildFactory",
                                      "NFactoryWork10000",     "NMineralYFrom10Mine",     "NResourceBuildMine",
                                      "NMineWork10000"};
// Runs parallel to kEconomyNames, so the two must be reordered together. The first entry lets
// NColonistYTo1Resource go from 700 to 2500 in hundreds.
const struct {
  int min, max, step;
} kEconomyLimits[7] = {{700, 2500, 100}, {5, 15, 1}, {5, 25, 1}, {5, 25, 1}, {5, 25, 1}, {2, 15, 1}, {5, 25, 1}};
// The gauges' bar colours: navy, maroon, green; the background white.
const uint32_t kGaugeColours[3] = {0x800000, 0x000080, 0x008000};

QString Q(const std::string& text) { return Platform::ToQString(text.c_str()); }
QString Q(const TString& text) { return Platform::ToQString(text.c_str()); }
std::string T(const QString& text) { return Platform::FromQString(text); }

// The name is more than a label for debugging: ApplyLanguage uses object names as keys when it
// looks for texts.
QLabel* RaceLabel(QWidget* parent, const QString& name, int x, int y, int w, int h = 17) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, h);
  return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, w, 21);
  edit->setMaxLength(maxLength);
  return edit;
}

// The list's first image is a strip of pictures side by side, each size pixels wide, so a strip of
// 320 pixels holds ten emblems of 32. An empty list counts as 0, which also avoids reading a first
// image that is not there.
int ImageCount(const TImageList& list, int size) {
  if (list.Images.empty()) return 0;
  return list.Images.front().width() / size;
}

// The format must take the number first and the unit second, as "%.0f%s" does. Results longer than
// 63 characters are cut by snprintf.
std::string Number(double value, const char* format, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, format, value, unit);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout

TFRaceWizard::TFRaceWizard(QWidget* owner) : QDialog(owner) {
  setObjectName("FRaceWizard");
  setFixedSize(640, 440);
  plRmdPoint = RaceLabel(this, "plRmdPoint", 8, 6, 624, 20);
  plRmdPoint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = plRmdPoint->font();
  bold.setBold(true);
  plRmdPoint->setFont(bold);
  WizardTabs = new QTabWidget(this);
  WizardTabs->setObjectName("WizardTabs");
  WizardTabs->setGeometry(6, 30, 628, 362);
  // Pointers to the page members, so that one loop can create each page and store it where the
  // BuildStep methods expect it. The tab titles stay empty until ApplyLanguage.
  QWidget** pages[5] = {&TabStep1, &TabStep2, &TabStep3, &TabStep4, &TabStep5};
  for (int t = 0; t < 5; ++t) {
    *pages[t] = new QWidget();
    (*pages[t])->setObjectName(kRaceTabNames[t]);
    WizardTabs->addTab(*pages[t], QString());
  }
  // Qt reports -1 when no page is current; the maximum maps that to the first page's topic and
  // keeps the index inside the table.
  connect(WizardTabs, &QTabWidget::currentChanged, this,
          [this](int t) { setProperty("HelpContext", kHelpContexts[std::max(0, t)]); });
  auto button = [this](const char* name, int x) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(x, 402, 100, 28);
    return b;
  };
  bnOpen = button("bnOpen", 8);
  bnCancel = button("bnCancel", 124);
  bnPrev = button("bnPrev", 316);
  bnNext = button("bnNext", 424);
  bnFinish = button("bnFinish", 532);
  bnFinish->setDefault(true);
  connect(bnOpen, &QPushButton::clicked, this, [this] { bnOpenClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { bnCancelClick(); });
  connect(bnPrev, &QPushButton::clicked, this, [this] { bnPrevClick(); });
  connect(bnNext, &QPushButton::clicked, this, [this] { bnNextClick(); });
  connect(bnFinish, &QPushButton::clicked, this, [this] { bnFinishClick(); });

  // All pages must exist before ApplyLanguage and RaceToControls, as both reach into widgets from
  // every step.
  BuildStep1();
  BuildStep2();
  BuildStep3();
  BuildStep4();
  BuildStep5();

  RefreshTerraform = new QTimer(this);
  RefreshTerraform->setObjectName("RefreshTerraform");
  // Ticks every 100 ms once started, but showEvent does the starting.
  RefreshTerraform->setInterval(100);
  connect(RefreshTerraform, &QTimer::timeout, this, [this] { RefreshTerraformTimer(); });

  // Has to precede RaceToControls: it fills the cbRmdSent items that a selection needs, and loads
  // the caption and points prefix used by UpdateCaption and UpdateRacePoints.
  ApplyLanguage();
  eLognName->setMaxLength(8);
  ePassword->setMaxLength(8);
  eRaceName->setMaxLength(30);
  // The highest position is the picture count less one, held between 0 and 49: ten emblems give 9,
  // sixty give 49, and an empty list or no main services give 0.
  udEmblems->SetMaximum(std::min(
      49, std::max(0, MainServices() ? ImageCount(MainServices()->Pictures().imgEmblems, kRaceEmblemSize) - 1 : 0)));
  udStyles->SetMaximum(
      std::max(0, MainServices() ? ImageCount(MainServices()->Pictures().imgRStyles, kStyleSize) - 1 : 0));
  // Starts from a cleared record so that OwnRace and the controls are in step before a caller
  // supplies a race.
  OwnRace.Clear();
  RaceToControls(OwnRace);
  UpdateCaption();
}

void TFRaceWizard::BuildStep1() {
  QWidget* p = TabStep1;
  sRaceName = RaceLabel(p, "sRaceName", 12, 14, 160);
  eRaceName = Edit(p, "eRaceName", 12, 32, 240, 30);
  sLognName = RaceLabel(p, "sLognName", 12, 62, 160);
  eLognName = Edit(p, "eLognName", 12, 80, 110, 8);
  sPassword = RaceLabel(p, "sPassword", 142, 62, 110);
  ePassword = Edit(p, "ePassword", 142, 80, 110, 8);
  ePassword->setEchoMode(QLineEdit::Password);
  // textEdited fires for the user's typing and not for setText, so neither RaceToControls nor the
  // handlers' own corrections come back through these connections.
  connect(eRaceName, &QLineEdit::textEdited, this, [this] { RaceNameChanged(); });
  connect(eLognName, &QLineEdit::textEdited, this, [this] { LoginEditChanged(eLognName); });
  connect(ePassword, &QLineEdit::textEdited, this, [this] { LoginEditChanged(ePassword); });

  gbRaces = new QGroupBox(p);
  gbRaces->setObjectName("gbRaces");
  gbRaces->setGeometry(12, 114, 240, 200);
  for (int i = 0; i < RaceTypeCount; ++i) {
    rbRace[i] = new QRadioButton(gbRaces);
    rbRace[i]->setObjectName(QString("rbRace%1").arg(i));
    rbRace[i]->setGeometry(12, 24 + i * 28, 220, 22);
    // The clicked signal leaves out setChecked, so selecting a type from RaceToControls does not
    // load a predefined race.
    connect(rbRace[i], &QRadioButton::clicked, this, [this, i] { rbRaceClick(i); });
  }

  sEmblem = RaceLabel(p, "sEmblem", 280, 14, 120);
  RaceEmblem = RaceLabel(p, "RaceEmblem", 280, 34, kRaceEmblemSize, kRaceEmblemSize);
  // The label has no picture of its own; eventFilter paints it from the position of udEmblems.
  // RaceStyle works the same way with udStyles.
  RaceEmblem->installEventFilter(this);
  // The range stays 0 to 0 here; the constructor raises the maximum once it knows how many
  // pictures there are.
  udEmblems = new Platform::TUpDown(p, 0, 0, 1, true);
  udEmblems->setObjectName("udEmblems");
  udEmblems->setGeometry(316, 34, 17, kRaceEmblemSize);
  // The picture depends on the position, so the label needs a repaint before the points are worked
  // out again.
  udEmblems->OnClick = [this] {
    RaceEmblem->update();
    UpdateRacePoints();
  };
  sStyle = RaceLabel(p, "sStyle", 380, 14, 140);
  RaceStyle = RaceLabel(p, "RaceStyle", 380, 34, kStyleSize, kStyleSize);
  RaceStyle->installEventFilter(this);
  udStyles = new Platform::TUpDown(p, 0, 0, 1, true);
  udStyles->setObjectName("udStyles");
  udStyles->setGeometry(448, 34, 17, kStyleSize);
  udStyles->OnClick = [this] {
    RaceStyle->update();
    UpdateRacePoints();
  };
  sRmdSent = RaceLabel(p, "sRmdSent", 280, 114, 250);
  cbRmdSent = new QComboBox(p);
  cbRmdSent->setObjectName("cbRmdSent");
  cbRmdSent->setGeometry(280, 134, 240, 24);
  // activated reports choices made by the user, not setCurrentIndex calls from the program.
  connect(cbRmdSent, &QComboBox::activated, this, [this] { UpdateRacePoints(); });
}

void TFRaceWizard::BuildStep2() {
  QWidget* p = TabStep2;
  for (int i = 0; i < 3; ++i) {
    const int y = 10 + i * 72;
    const QString n = QString::number(i);
    sEnv[i] = RaceLabel(p, "sEnv" + n, 12, y, 160);
    chEnvImmune[i] = new QCheckBox(p);
    chEnvImmune[i]->setObjectName("chEnv" + n + "Immune");
    chEnvImmune[i]->setGeometry(380, y, 150, 20);
    connect(chEnvImmune[i], &QCheckBox::clicked, this, [this, i] { chEnvImmuneClick(i); });
    // Makes one arrow button of row i. The codes are 0 left, 1 right, 2 wider and 3 narrower; the
    // code goes into "envButton" and the row into "tag", where eventFilter reads them. The event
    // filter is used in place of a clicked signal because auto-repeat needs the press and the
    // release separately.
    auto tool = [&](const QString& name, const char* caption, int x, int button) {
      auto* b = new QToolButton(p);
      b->setObjectName(name);
      b->setText(caption);
      b->setGeometry(x, y + 22, 28, 22);
      b->setProperty("tag", i);
      b->installEventFilter(this);
      b->setProperty("envButton", button);
      return b;
    };
    bnEnvShrink[i] = tool("bnEnv" + n + "Shrink", "><", 12, 3);
    bnEnvLeft[i] = tool("bnEnv" + n + "Left", "<", 44, 0);
    gEnv[i] = new TEnvironmentGauge(p);
    gEnv[i]->setObjectName("gEnv" + n);
    gEnv[i]->setGeometry(78, y + 23, 268, 20);
    gEnv[i]->SetBackColor(0xFFFFFF);
    gEnv[i]->SetForeColor(kGaugeColours[i]);
    gEnv[i]->setProperty("tag", i);
    // The positions passed along are ignored; EnvironmentChanged asks the gauge for its current
    // ones.
    gEnv[i]->OnEventChangeEG = [this, i](TEnvironmentGauge*, int, int) { EnvironmentChanged(i); };
    bnEnvRight[i] = tool("bnEnv" + n + "Right", ">", 352, 1);
    bnEnvGrowth[i] = tool("bnEnv" + n + "Growth", "<>", 384, 2);
    sEnvMin[i] = RaceLabel(p, "sEnv" + n + "Min", 78, y + 48, 100);
    sEnvTo[i] = RaceLabel(p, "sEnv" + n + "to", 180, y + 48, 60);
    sEnvTo[i]->setAlignment(Qt::AlignHCenter);
    sEnvMax[i] = RaceLabel(p, "sEnv" + n + "Max", 246, y + 48, 100);
    sEnvMax[i]->setAlignment(Qt::AlignRight);
  }
  s1MaxGrowthYRate = RaceLabel(p, "s1MaxGrowthYRate", 12, 236, 300);
  eMaxGrowthYRate = Edit(p, "eMaxGrowthYRate", 320, 234, 50, 4);
  // Cannot be typed into; the value is changed with the associated up-down, which runs from 1 to
  // 20. The economy edits on the third page follow the same pattern.
  eMaxGrowthYRate->setReadOnly(true);
  udMaxGrowthYRate = new Platform::TUpDown(p, 1, 20, 1, false);
  udMaxGrowthYRate->setObjectName("udMaxGrowthYRate");
  udMaxGrowthYRate->setGeometry(372, 234, 17, 21);
  udMaxGrowthYRate->SetAssociate(eMaxGrowthYRate);
  udMaxGrowthYRate->OnClick = [this] { UpdateRacePoints(); };
  sHabPlanets = RaceLabel(p, "sHabPlanets", 12, 270, 300);
  vHabPlanets = RaceLabel(p, "vHabPlanets", 320, 270, 60);
  sHabTerr = RaceLabel(p, "sHabTerr", 12, 292, 300);
  vHabTerr = RaceLabel(p, "vHabTerr", 320, 292, 60);
}

void TFRaceWizard::BuildStep3() {
  QWidget* p = TabStep3;
  for (int i = 0; i < 7; ++i) {
    const int y = 14 + i * 42;
    const QString name = kEconomyNames[i];
    sEconomy[i] = RaceLabel(p, "s" + name, 12, y + 2, 470, 34);
    sEconomy[i]->setWordWrap(true);
    // The temporary string lives until the whole call is over, and Edit copies the name into the
    // widget, so the pointer is not used after that.
    eEconomy[i] = Edit(p, ("e" + name).toStdString().c_str(), 500, y + 4, 60, 6);
    eEconomy[i]->setReadOnly(true);
    udEconomy[i] =
        new Platform::TUpDown(p, kEconomyLimits[i].min, kEconomyLimits[i].max, kEconomyLimits[i].step, false);
    udEconomy[i]->setObjectName("ud" + name);
    udEconomy[i]->setGeometry(562, y + 4, 17, 21);
    udEconomy[i]->SetAssociate(eEconomy[i]);
    udEconomy[i]->OnClick = [this] { UpdateRacePoints(); };
  }
}

void TFRaceWizard::BuildStep4() {
  QWidget* p = TabStep4;
  gbAdvantage = new QGroupBox(p);
  gbAdvantage->setObjectName("gbAdvantage");
  gbAdvantage->setGeometry(6, 4, 304, 326);
  gbDisadvant = new QGroupBox(p);
  gbDisadvant->setObjectName("gbDisadvant");
  gbDisadvant->setGeometry(314, 4, 304, 326);
  for (int i = 0; i < RaceAdvantageCount; ++i) {
    chAdvantage[i] = new QCheckBox(gbAdvantage);
    chAdvantage[i]->setObjectName(QString("chAdvantage%1").arg(i));
    chAdvantage[i]->setGeometry(8, 20 + i * 20, 292, 19);
    // Bound to clicked so that the setChecked calls in ApplyPairs do not set off further handlers.
    connect(chAdvantage[i], &QCheckBox::clicked, this, [this, i] { chAdvantageClick(i); });
  }
  for (int j = 0; j < RaceDisadvantageCount; ++j) {
    chDisadvant[j] = new QCheckBox(gbDisadvant);
    chDisadvant[j]->setObjectName(QString("chDisadvant%1").arg(j));
    chDisadvant[j]->setGeometry(8, 20 + j * 20, 292, 19);
    connect(chDisadvant[j], &QCheckBox::clicked, this, [this, j] { chDisadvantClick(j); });
  }
}

void TFRaceWizard::BuildStep5() {
  QWidget* p = TabStep5;
  for (int i = 0; i < 6; ++i) {
    // The three radio buttons are children of their own box, which makes them exclusive within it
    // and independent of the other five.
    gbFS[i] = new QGroupBox(p);
    gbFS[i]->setObjectName(QString("gbFS%1").arg(i));
    // Two columns and three rows: box 3 has column 1 and row 1, so it sits at x 314, y 112.
    gbFS[i]->setGeometry(8 + (i % 2) * 306, 6 + (i / 2) * 106, 298, 100);
    const QString n = QString::number(i);
    rbFSextra[i] = new QRadioButton(gbFS[i]);
    rbFSextra[i]->setObjectName("rbFS" + n + "extra");
    rbFSstandard[i] = new QRadioButton(gbFS[i]);
    rbFSstandard[i]->setObjectName("rbFS" + n + "standard");
    // Gives each group a selection from the start, so Controls finds one of the three checked.
    rbFSstandard[i]->setChecked(true);
    rbFSless[i] = new QRadioButton(gbFS[i]);
    rbFSless[i]->setObjectName("rbFS" + n + "less");
    int row = 0;
    for (QRadioButton* rb : {rbFSextra[i], rbFSstandard[i], rbFSless[i]}) {
      rb->setGeometry(10, 20 + row++ * 25, 240, 22);
      connect(rb, &QRadioButton::clicked, this, [this] { UpdateRacePoints(); });
    }
  }
}

void TFRaceWizard::ApplyLanguage() {
  const char* section = "FRaceWizard";
  // The window's topic is that of the page shown.
  setProperty("HelpContext", kHelpContexts[std::max(0, WizardTabs->currentIndex())]);
  for (int t = 0; t < 5; ++t) WizardTabs->widget(t)->setProperty("HelpContext", kHelpContexts[t]);
  // The captions and the points prefix are kept in members because the shown text is put together
  // later, by UpdateCaption and EvaluateRace.
  m_Caption = Platform::ReadControlText(section, "Caption");
  m_CaptionRO = Platform::ReadControlText(section, "CaptionRO");
  m_PointsPrefix = Platform::ReadControlText(section, "plRmdPoint");
  // The letters a race name holds, told while the name is edited and when a
  // typed letter is dropped.
  // A paragraph, so that the long rule wraps on a narrow screen; its signs are text.
  eRaceName->setToolTip(QStringLiteral("<p>") + Platform::ControlText(section, "RaceNameLetters").toHtmlEscaped() +
                        QStringLiteral("</p>"));
  for (int t = 0; t < 5; ++t) WizardTabs->setTabText(t, Platform::ControlText(section, kRaceTabNames[t]));
  // These widgets get their text without a test for an empty one, unlike the children in the loop
  // below.
  for (QWidget* w : std::initializer_list<QWidget*>{bnOpen, bnCancel, bnPrev, bnNext, bnFinish, sHabPlanets, sHabTerr,
                                                    s1MaxGrowthYRate, gbAdvantage, gbDisadvant})
    Platform::SetControlCaption(w, Platform::ControlText(section, w->objectName().toUtf8().constData()));
  // The first, third and fifth pages: every named child whose key has a text.
  for (QWidget* page : {TabStep1, TabStep3, TabStep5}) {
    // findChildren goes down through the group boxes too, so the radio buttons inside them are
    // visited. The texts taken from label tables and shared keys are set further down and win over
    // anything set here.
    for (QWidget* child : page->findChildren<QWidget*>()) {
      if (child->objectName().isEmpty()) continue;
      const QString text = Platform::ControlText(section, child->objectName().toUtf8().constData());
      if (!text.isEmpty()) Platform::SetControlCaption(child, text);
    }
  }
  for (int i = 0; i < RaceTypeCount; ++i) rbRace[i]->setText(Q(lblRaceTypeF[i]));
  // Emptied first, so that a repeated call does not double the entries. This also loses the
  // selection, which RaceToControls sets again.
  cbRmdSent->clear();
  for (int i = 0; i < lblRemainderPointToCount; ++i) cbRmdSent->addItem(Q(lblRemainderPointToF[i]));
  // The three rows have numbered object names but share one wording, so the text is read once
  // under an unnumbered key.
  const QString immune = Platform::ControlText(section, "chEnvImmune");
  const QString to = Platform::ControlText(section, "sEnvTo");
  for (int i = 0; i < 3; ++i) {
    sEnv[i]->setText(Q(lblEnvironmentF[i]));
    chEnvImmune[i]->setText(immune);
    sEnvTo[i]->setText(to);
  }
  for (int i = 0; i < RaceAdvantageCount; ++i) chAdvantage[i]->setText(Q(lblADVF[i]));
  for (int j = 0; j < RaceDisadvantageCount; ++j) chDisadvant[j]->setText(Q(lblDISF[j]));
  const QString extra = Platform::ControlText(section, "rbFSextra");
  const QString standard = Platform::ControlText(section, "rbFSstandard");
  const QString less = Platform::ControlText(section, "rbFSless");
  for (int i = 0; i < 6; ++i) {
    rbFSextra[i]->setText(extra);
    rbFSstandard[i]->setText(standard);
    rbFSless[i]->setText(less);
  }
}

// ---------------------------------------------------------------------------
// Race-file state

void TFRaceWizard::SetReadOnly(bool readOnly) {
  // Set the mode before filling the controls: RaceToControls ends in UpdateRacePoints and
  // UpdateCaption, and both depend on this flag. UpdateRacePoints also sets bnFinish again from
  // the evaluation, so the state given to that button here lasts only until then.
  m_ReadOnly = readOnly;
  for (QWidget* w : std::initializer_list<QWidget*>{bnOpen, bnFinish, gbRaces}) w->setEnabled(!readOnly);
  // A race that cannot be saved is shown as such: its fields greyed and its
  // arrows, sliders and boxes out of reach, the steps still to be read.
  std::vector<QWidget*> fields = {eRaceName,       eLognName,        ePassword, udEmblems,   udStyles,
                                  eMaxGrowthYRate, udMaxGrowthYRate, cbRmdSent, gbAdvantage, gbDisadvant};
  for (int i = 0; i < 3; ++i)
    fields.insert(fields.end(), {chEnvImmune[i], bnEnvShrink[i], bnEnvLeft[i], gEnv[i], bnEnvRight[i], bnEnvGrowth[i]});
  for (int i = 0; i < 7; ++i) fields.insert(fields.end(), {eEconomy[i], udEconomy[i]});
  // Disabling a group box disables the radio buttons within it, so they need not be listed.
  for (QGroupBox* box : gbFS) fields.push_back(box);
  for (QWidget* w : fields) w->setEnabled(!readOnly);
}

// An editable race shows the caption, " - " and the title if there is one; a read-only race shows
// its own caption without the title.
void TFRaceWizard::UpdateCaption() {
  std::string caption = m_ReadOnly ? m_CaptionRO : m_Caption;
  if (!m_ReadOnly && !Title.empty()) caption += " - " + Title;
  setWindowTitle(Q(caption));
}

// The title decides the mode: one containing ".INI" in capitals locks the wizard, and any other
// unlocks it again. The window title is not renewed here; a following RaceToControls does that.
void TFRaceWizard::RaceFileLoaded(const std::string& name) {
  Title = RaceFileTitle(name);
  OpenFolder = RaceFileFolder(name);
  SaveFolder = OpenFolder;
  SetReadOnly(Title.find(".INI") != std::string::npos);
}

void TFRaceWizard::RaceFileSaved(const std::string& path) {
  Title = RaceFileTitle(path);
  UpdateCaption();
}

// ---------------------------------------------------------------------------
// Record and controls

TRaceControls TFRaceWizard::Controls() const {
  TRaceControls c;
  c.RaceName = T(eRaceName->text());
  c.LognName = T(eLognName->text());
  c.Password = T(ePassword->text());
  // Stays -1 if no type is selected.
  c.RaceType = -1;
  for (int i = 0; i < RaceTypeCount; ++i)
    if (rbRace[i]->isChecked()) {
      c.RaceType = i;
      break;
    }
  c.Style = udStyles->Position();
  c.Emblem = udEmblems->Position();
  c.RemainderTo = cbRmdSent->currentIndex();
  for (int i = 0; i < 3; ++i) {
    c.Immune[i] = chEnvImmune[i]->isChecked();
    c.Gauge[i] = gEnv[i]->Range();
  }
  // Read from the edit and not from the up-down, because the edit can show a stored value that
  // lies outside the up-down's range. The economy values are read as text for the same reason.
  c.Growth = T(eMaxGrowthYRate->text());
  for (int i = 0; i < 7; ++i) c.Economy[i] = T(eEconomy[i]->text());
  for (int i = 0; i < RaceAdvantageCount; ++i) {
    c.Advantage[i] = chAdvantage[i]->isChecked();
    // The enabled state travels with the check mark, since the click rules for advantages and
    // disadvantages work on both and ApplyPairs writes both back.
    c.AdvantageEnabled[i] = chAdvantage[i]->isEnabled();
  }
  for (int j = 0; j < RaceDisadvantageCount; ++j) {
    c.Disadvantage[j] = chDisadvant[j]->isChecked();
    c.DisadvantageEnabled[j] = chDisadvant[j]->isEnabled();
  }
  // Coded 1 for extra, 0 for standard, -1 for less and 2 when none of the three is checked.
  for (int i = 0; i < 6; ++i)
    c.FS[i] = rbFSextra[i]->isChecked() ? 1 : rbFSstandard[i]->isChecked() ? 0 : rbFSless[i]->isChecked() ? -1 : 2;
  return c;
}

// The Game:: prefix is needed because the method hides the free function of the same name.
void TFRaceWizard::ControlsToRace(RaceRecord& race) const { Game::ControlsToRace(Controls(), race); }

void TFRaceWizard::RaceToControls(const RaceRecord& race) {
  // Keeps UpdateRacePoints and the edit handlers quiet while the widgets hold a mixture of the old
  // race and the new one.
  m_Updating = true;
  TRaceControls c;
  Game::RaceToControls(race, c);
  eLognName->setText(Q(c.LognName));
  ePassword->setText(Q(c.Password));
  eRaceName->setText(Q(c.RaceName));
  // Indexes the array directly, so the conversion has to deliver a type from 0 to RaceTypeCount -
  // 1.
  rbRace[c.RaceType]->setChecked(true);
  // An index past the end of the list becomes -1, which leaves the box without a selection.
  cbRmdSent->setCurrentIndex(c.RemainderTo < cbRmdSent->count() ? c.RemainderTo : -1);
  udStyles->SetPosition(c.Style);
  RaceStyle->update();
  udEmblems->SetPosition(c.Emblem);
  RaceEmblem->update();
  for (int i = 0; i < 3; ++i) {
    chEnvImmune[i]->setChecked(c.Immune[i]);
    // Immunity and the gauge exclude each other: an immune environment has its gauge switched off,
    // as in chEnvImmuneClick.
    gEnv[i]->SetEnabled(!c.Immune[i]);
    gEnv[i]->SetPosition(race.EnvMin[i], race.EnvMax[i]);
  }
  // The edits show the fields as they are, even outside their up-downs' ranges.
  udMaxGrowthYRate->SetPosition(race.MaxGrowthYRate);
  // Written after the position, so that the record's own text is what remains in the edit. The
  // economy loop below keeps the same order.
  eMaxGrowthYRate->setText(Q(c.Growth));
  for (int i = 0; i < 7; ++i) {
    udEconomy[i]->SetPosition(LeadingInteger(c.Economy[i]));
    eEconomy[i]->setText(Q(c.Economy[i]));
  }
  for (int i = 0; i < RaceAdvantageCount; ++i) chAdvantage[i]->setChecked(c.Advantage[i]);
  for (int j = 0; j < RaceDisadvantageCount; ++j) chDisadvant[j]->setChecked(c.Disadvantage[j]);
  for (int i = 0; i < 6; ++i) {
    // Qt ignores an attempt to uncheck the checked button of an exclusive group. Going from
    // standard to -1, the first call therefore has no effect, and checking rbFSless is what clears
    // rbFSstandard.
    rbFSstandard[i]->setChecked(c.FS[i] == 0);
    rbFSless[i]->setChecked(c.FS[i] < 0);
    rbFSextra[i]->setChecked(c.FS[i] > 0);
  }
  // Cleared before the next call, which would otherwise return at once; the filled controls are
  // then evaluated in one go.
  m_Updating = false;
  UpdateRacePoints();
  UpdateCaption();
}

void TFRaceWizard::UpdateRacePoints() {
  if (m_Updating) return;
  // Works on a fresh snapshot of all controls, not on the one that changed, so handlers need not
  // say what was edited.
  const TRacePointsView view = EvaluateRace(Controls(), m_ReadOnly, m_PointsPrefix);
  plRmdPoint->setText(Q(view.Text));
  QPalette palette = plRmdPoint->palette();
  // Colour 0 is shown in black and every other value in dark red.
  palette.setColor(QPalette::WindowText, view.Colour == 0 ? QColor(Qt::black) : QColor(128, 0, 0));
  plRmdPoint->setPalette(palette);
  vHabPlanets->setText(Q(view.HabPlanets));
  vHabTerr->setText(Q(view.HabTerr));
  bnFinish->setEnabled(view.FinishEnabled);
}

// ---------------------------------------------------------------------------
// Handlers

void TFRaceWizard::FormActivate() {
  // The page comes first, as eRaceName lies on it and cannot take the focus while its page is
  // hidden.
  WizardTabs->setCurrentIndex(0);
  eRaceName->setFocus();
}

// The auto-repeat timer ticks only while the window is shown: a hidden
// wizard holds no button.
void TFRaceWizard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RefreshTerraform->start();
  FormActivate();
}

void TFRaceWizard::hideEvent(QHideEvent* event) {
  RefreshTerraform->stop();
  // Without this, a button still held when the window goes away would go on stepping its gauge
  // after the next show.
  Repeat.Release();
  QDialog::hideEvent(event);
}

// Stops at the first page, as bnNextClick stops at the last; neither wraps round.
void TFRaceWizard::bnPrevClick() { WizardTabs->setCurrentIndex(std::max(0, WizardTabs->currentIndex() - 1)); }

void TFRaceWizard::bnNextClick() {
  WizardTabs->setCurrentIndex(std::min(WizardTabs->count() - 1, WizardTabs->currentIndex() + 1));
}

// A MessageDlg function, if set, answers in place of the message box. With confirm the box offers
// OK and Cancel, otherwise just OK; an answer other than OK returns mrCancel.
int TFRaceWizard::Message(const QString& title, const QString& text, bool confirm) {
  if (MessageDlg) return MessageDlg(title, text, confirm);
  const QMessageBox::StandardButton answer =
      Platform::ShowMessageBox(this, confirm ? QMessageBox::Question : QMessageBox::Information, title, text,
                               confirm ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
  return answer == QMessageBox::Ok ? mrOk : mrCancel;
}

std::string TFRaceWizard::SaveDialog() {
  std::string path;
  // AskSaveFile, if set, replaces the file dialog and receives the same folder and name; an empty
  // result from either means cancelled.
  if (AskSaveFile) {
    path = AskSaveFile(SaveFolder, SaveFileName);
  } else {
    QFileDialog dialog(this, Platform::ControlText("DlgSaveRace", "Title"), Q(SaveFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("urc");
    dialog.setNameFilter(Platform::ControlText("DlgSaveRace", "Filter", "*.urc"));
    dialog.selectFile(Q(SaveFileName));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = T(dialog.selectedFiles().front());
  }
  // A cancelled dialog leaves SaveFolder and SaveFileName as they were.
  if (path.empty()) return path;
  // For "races/a.urc" the name is "a.urc" and the folder "races". Without a slash the search gives
  // npos, which wraps to 0 when 1 is added, so the whole path is the name and the folder is kept.
  SaveFileName = path.substr(path.find_last_of("/\\") + 1);
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) SaveFolder = path.substr(0, slash);
  return path;
}

void TFRaceWizard::bnOpenClick() {
  RaceRecord controls;
  ControlsToRace(controls);
  // The question concerns the race now in the controls, before another replaces it. Answering
  // Cancel, or leaving the save dialog, skips the saving and still goes on to choose a file.
  if (OpenAsksFirst(m_ReadOnly, controls, OwnRace) && Message(Q(lblCommonF[0]), Q(lblCommonF[9]), true) == mrOk) {
    SaveFileName = Title;
    const std::string path = SaveDialog();
    if (!path.empty()) {
      // OwnRace takes over the edited values, so that they count as the saved state.
      OwnRace = controls;
      SaveRaceFile(path, OwnRace);
      OpenFolder = SaveFolder;
      SaveLastRace(path);
    }
  }
  std::string path;
  if (AskOpenFile) {
    path = AskOpenFile(OpenFolder, std::string());
  } else {
    QFileDialog dialog(this, Platform::ControlText("DlgOpenRace", "Title"), Q(OpenFolder));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("urc");
    dialog.setNameFilter(Platform::ControlText("DlgOpenRace", "Filter", "*.urc"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = T(dialog.selectedFiles().front());
  }
  // Without a chosen file the controls and OwnRace stay as they are.
  if (path.empty()) return;
  FormActivate();
  LoadRaceFile(path, OwnRace);
  RaceToControls(OwnRace);
  SaveLastRace(path);
}

// FinishStep compares the controls with OwnRace and names the next move: close, point to a blank
// field, or save first. Closing leaves OwnRace untouched.
void TFRaceWizard::bnFinishClick() {
  RaceRecord controls;
  ControlsToRace(controls);
  switch (FinishStep(m_ReadOnly, controls, OwnRace)) {
    case TFinishStep::Close:
      done(mrOk);
      return;
    case TFinishStep::BlankName:
    case TFinishStep::BlankLogin:
    case TFinishStep::BlankPassword: {
      const TFinishStep step = FinishStep(m_ReadOnly, controls, OwnRace);
      // All three fields are on the first page, which must be showing before one of them can take
      // the focus. The message follows, so the field is ready when it is dismissed.
      WizardTabs->setCurrentIndex(0);
      QLineEdit* edit = step == TFinishStep::BlankName    ? eRaceName
                        : step == TFinishStep::BlankLogin ? eLognName
                                                          : ePassword;
      edit->setFocus();
      Message(Q(lblCommonF[1]), Q(lblCommonF[10]), false);
      return;
    }
    case TFinishStep::AskSave: {
      const std::string path = SaveDialog();
      // Leaving the save dialog returns to the wizard with the edits still in place.
      if (path.empty()) return;
      // Must happen before done, because RegisterRaceInWizard copies OwnRace to its caller as soon
      // as exec returns.
      OwnRace = controls;
      SaveRaceFile(path, OwnRace);
      OpenFolder = SaveFolder;
      SaveLastRace(path);
      done(mrOk);
      return;
    }
  }
}

void TFRaceWizard::bnCancelClick() { done(mrCancel); }

// Escape takes the same way out as the Cancel button and so ends with mrCancel.
void TFRaceWizard::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    bnCancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFRaceWizard::rbRaceClick(int type) {
  if (m_Updating) return;
  // The low four bits of RaceInfo hold the race type. Clicking the type OwnRace already has brings
  // back OwnRace's values in all controls.
  if (type == (OwnRace.RaceInfo & 0x0F)) {
    RaceToControls(OwnRace);
    return;
  }
  // The predefined race goes into a local record, so OwnRace still holds the user's race and can
  // be returned to. File numbers start at 1, so type 0 loads number 1; if loading fails, the
  // controls do not change.
  RaceRecord race;
  if (LoadRaceFile(PredefinedRaceFile(type + 1), race)) RaceToControls(race);
}

// Writes back both columns, since a click in one can alter check marks and availability in either.
void TFRaceWizard::ApplyPairs(const TRaceControls& c) {
  for (int i = 0; i < RaceAdvantageCount; ++i) {
    chAdvantage[i]->setChecked(c.Advantage[i]);
    chAdvantage[i]->setEnabled(c.AdvantageEnabled[i]);
  }
  for (int j = 0; j < RaceDisadvantageCount; ++j) {
    chDisadvant[j]->setChecked(c.Disadvantage[j]);
    chDisadvant[j]->setEnabled(c.DisadvantageEnabled[j]);
  }
}

void TFRaceWizard::chAdvantageClick(int i) {
  UpdateRacePoints();
  // The click rules work on this copy of the controls; nothing on the page changes until
  // ApplyPairs.
  TRaceControls c = Controls();
  AdvantageClicked(c, i);
  ApplyPairs(c);
}

void TFRaceWizard::chDisadvantClick(int j) {
  UpdateRacePoints();
  TRaceControls c = Controls();
  DisadvantageClicked(c, j);
  ApplyPairs(c);
}

// Switches just the gauge; the limit labels and points belong to EnvironmentChanged, which runs
// when the gauge reports a change.
void TFRaceWizard::chEnvImmuneClick(int i) { gEnv[i]->SetEnabled(!chEnvImmune[i]->isChecked()); }

void TFRaceWizard::EnvironmentChanged(int i) {
  const bool enabled = gEnv[i]->GaugeEnabled();
  if (enabled) {
    // One format for each environment: two decimals for the first, whole numbers for the other
    // two.
    static const char* const kFormats[3] = {"%.2f%s", "%.0f%s", "%.0f%s"};
    const std::string unit = lblEnvironmentM[i].c_str();
    // The gauge works in positions, and EnvironmentScales turns a position into the value shown
    // for that environment.
    sEnvMin[i]->setText(Q(Number(EnvironmentScales[i][gEnv[i]->MinPosition()], kFormats[i], unit.c_str())));
    sEnvMax[i]->setText(Q(Number(EnvironmentScales[i][gEnv[i]->MaxPosition()], kFormats[i], unit.c_str())));
  }
  // A disabled gauge means immunity, where the limits have no meaning, so their labels are hidden
  // rather than left with old numbers.
  sEnvMin[i]->setVisible(enabled);
  sEnvMax[i]->setVisible(enabled);
  UpdateRacePoints();
}

// Uses the button codes given out in BuildStep2: 0 and 1 move the range down or up, 2 widens it,
// and the remaining code 3 narrows it.
void TFRaceWizard::EnvStep(int i, int button) {
  switch (button) {
    case 0:
      gEnv[i]->StepGaugeOffset(-1);
      break;
    case 1:
      gEnv[i]->StepGaugeOffset(1);
      break;
    case 2:
      gEnv[i]->StepGaugeWidth(1);
      break;
    default:
      gEnv[i]->StepGaugeWidth(-1);
      break;
  }
}

void TFRaceWizard::EnvButtonDown(int i, int button) {
  EnvStep(i, button);
  // Row and button are packed into one number: row 2 with button 1 is held as 9, which the timer
  // splits again into 9 / 4 = 2 and 9 % 4 = 1. The first step has already been made, so a short
  // click moves the gauge even if no tick falls within it.
  Repeat.Press(i * 4 + button);
}

void TFRaceWizard::EnvButtonUp() { Repeat.Release(); }

void TFRaceWizard::RefreshTerraformTimer() {
  // Tick decides whether this tick makes a step, and Held is read just in that case. With a 100 ms
  // timer that is at most about ten steps a second.
  if (Repeat.Tick()) EnvStep(Repeat.Held / 4, Repeat.Held % 4);
}

bool TFRaceWizard::eventFilter(QObject* watched, QEvent* event) {
  // Returning true below keeps the label from painting itself over the picture.
  if (event->type() == QEvent::Paint && (watched == RaceEmblem || watched == RaceStyle)) {
    QPainter painter(static_cast<QWidget*>(watched));
    const bool emblem = watched == RaceEmblem;
    const int size = emblem ? kRaceEmblemSize : kStyleSize;
    if (MainServices() != nullptr) {
      const TImageList& list = emblem ? MainServices()->Pictures().imgEmblems : MainServices()->Pictures().imgRStyles;
      // The position picks a square from the strip: emblem 3 starts at pixel 96. A position beyond
      // the strip draws nothing.
      const int index = emblem ? udEmblems->Position() : udStyles->Position();
      if (!list.Images.empty() && index < ImageCount(list, size))
        painter.drawImage(0, 0, list.Images.front(), index * size, 0, size, size);
    }
    return true;
  }
  // Valid just for the arrow buttons, which carry this property, so events of other watched
  // widgets pass on to QDialog.
  const QVariant button = watched->property("envButton");
  if (button.isValid()) {
    // Consumed here, so the tool button does not see its press or release. The release has to
    // arrive to end the repeat.
    if (event->type() == QEvent::MouseButtonPress) {
      EnvButtonDown(watched->property("tag").toInt(), button.toInt());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      EnvButtonUp();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFRaceWizard::LoginEditChanged(QLineEdit* edit) {
  if (m_Updating) return;
  const std::string text = T(edit->text().toUpper());
  const std::string filtered = FilterLoginEdit(text);
  // The text is replaced only if it changed, because setText would otherwise throw the cursor to
  // the end on every key. A lower-case letter counts as a change, since the comparison is with the
  // text as typed.
  if (Q(filtered) != edit->text()) {
    edit->setText(Q(filtered));
    edit->setCursorPosition(edit->text().size());
  }
  UpdateRacePoints();
}

void TFRaceWizard::RaceNameChanged() {
  if (m_Updating) return;
  // Kept apart from the edit's content, because RaceNameCut needs the text from before the
  // correction.
  const std::string typed = T(eRaceName->text());
  const std::string filtered = FilterRaceNameEdit(typed);
  if (Q(filtered) != eRaceName->text()) {
    eRaceName->setText(Q(filtered));
    eRaceName->setCursorPosition(eRaceName->text().size());
  }
  // Shows the edit's own tooltip, the rule about allowed letters, just below the field.
  if (RaceNameCut(typed, filtered))
    QToolTip::showText(eRaceName->mapToGlobal(QPoint(0, eRaceName->height())), eRaceName->toolTip(), eRaceName);
  UpdateRacePoints();
}

// ---------------------------------------------------------------------------
// Doors

void ShowRaceWizard(TFRaceWizard* wizard) {
  if (wizard == nullptr) return;
  // The last used race becomes OwnRace before the controls are filled, so the wizard opens with
  // nothing edited.
  LoadRaceFile(LastRace.c_str(), wizard->OwnRace);
  wizard->RaceToControls(wizard->OwnRace);
  wizard->exec();
}

void ViewRaceInWizard(TFRaceWizard* wizard) {
  if (wizard == nullptr || Session().Universe == nullptr) return;
  // Comes before RaceToControls, which needs the mode for the points and the caption. The
  // registration goes straight into the controls, and OwnRace is left alone.
  wizard->SetReadOnly(true);
  wizard->RaceToControls(Session().Universe->Registration);
  wizard->exec();
}

int RegisterRaceInWizard(TFRaceWizard* wizard, RaceRecord& record) {
  if (wizard == nullptr) return TFRaceWizard::mrCancel;
  // The wizard works on its own copy, so the caller's record does not change while the dialog is
  // open.
  wizard->OwnRace = record;
  wizard->RaceToControls(wizard->OwnRace);
  const int result = wizard->exec();
  // Cancelling leaves the caller's record as it was; any other result copies OwnRace, which
  // bnFinishClick updates when it saves.
  if (result != TFRaceWizard::mrCancel) record = wizard->OwnRace;
  return result;
}

int RepairLoginInWizard(TFRaceWizard* wizard, RaceRecord& record) {
  if (wizard == nullptr) return TFRaceWizard::mrCancel;
  wizard->OwnRace = record;
  wizard->RaceToControls(wizard->OwnRace);
  // The wizard itself is not shown here: it holds the race in OwnRace and its controls, while the
  // login dialog is the one run on top of it and its result decides whether the record is copied
  // back.
  TFRepairLogin dialog(wizard);
  const int result = dialog.exec();
  if (result != TFRepairLogin::mrCancel) record = wizard->OwnRace;
  return result;
}

}  // namespace Game
