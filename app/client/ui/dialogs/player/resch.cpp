/*
 * Ties the research controls to Editor, whose copy of the record takes each change before
 * UpdateSend compares it with the model. Showing the window, a new level, an artefact or full
 * information runs Load, FillFields and SelectField in that order, because the last two read the
 * copy. While the code itself writes into edits or the combo box, m_Filling makes their change
 * handlers return. Leaving by bnExit or Escape loads the model again and so drops unsent settings.
 * Notices are ignored while the window is hidden, which FormShow makes up for with a fresh load.
 */
#include "client/ui/dialogs/player/resch.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <cstdio>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/techview/techtrees.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"
#include "platform/ui/updown.h"

namespace Game {

namespace {

// The seventh choice of the next field, which the server interprets, and the
// "stay with this field" entry.
constexpr int kNextChoices = 7, kStayEntry = 7;
constexpr int kResearchHelpContext = 515;

// An index outside the table gives an empty text instead of reading past its end.
QString ResearchLabel(const TString* table, int count, int i) {
  return i >= 0 && i < count ? Platform::ToQString(table[i].c_str()) : QString();
}

// The benefits list: one line per technology, coloured by how many more
// levels open it (green one, blue two to four, black more).
class TBenefitsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The tier is in the upper 16 bits of the item's UserRole number: 0x10007 gives tier 1 and so
  // blue, and the lower half plays no part in painting. A selected line turns the colours round,
  // with white text on the tier's colour.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const uint32_t data = index.data(Qt::UserRole).toUInt();
    const uint32_t tier = data >> 16;
    const QColor colour = tier == 0 ? QColor(0, 128, 0) : tier == 1 ? QColor(0, 0, 255) : QColor(0, 0, 0);
    const QColor selectedBack = tier == 0 ? QColor(0, 128, 0) : tier == 1 ? QColor(0, 0, 128) : QColor(0, 0, 0);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? selectedBack : option.palette.base().color());
    painter->setPen(selected ? QColor(255, 255, 255) : colour);
    const QRect text = option.rect.adjusted(2, 0, -3, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
  }
};

QLabel* MakeResearchLabel(QWidget* parent, const char* name, int x, int y, int w, int h = 16) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

}  // namespace

TFResearch::TFResearch(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FResearch");
  setFixedSize(506, 291);

  gbTechStatus = new QGroupBox(this);
  gbTechStatus->setObjectName("gbTechStatus");
  gbTechStatus->setGeometry(8, 4, 200, 178);
  sFS = MakeResearchLabel(gbTechStatus, "sFS", 10, 18, 130);
  sFSCLevel = MakeResearchLabel(gbTechStatus, "sFSCLevel", 140, 18, 54);
  sFSCLevel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Rows are 22 pixels apart. With six fields the last button starts at 38 + 5 * 22 = 148 and ends
  // at 168, inside the 178 pixel group; a seventh would not fit.
  for (int i = 0; i < ResearchFieldCount; ++i) {
    rbFS[i] = new QRadioButton(gbTechStatus);
    rbFS[i]->setObjectName(QString("rbFS%1").arg(i));
    rbFS[i]->setGeometry(10, 38 + i * 22, 140, 20);
    vFSLevel[i] = MakeResearchLabel(gbTechStatus, ("vFS" + std::to_string(i) + "Level").c_str(), 150, 40 + i * 22, 40);
    vFSLevel[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(rbFS[i], &QRadioButton::clicked, this, [this, i] { rbFSClick(static_cast<uint8_t>(i)); });
  }

  gbCurResch = new QGroupBox(this);
  gbCurResch->setObjectName("gbCurResch");
  gbCurResch->setGeometry(216, 4, 282, 128);
  vCurResch = MakeResearchLabel(gbCurResch, "vCurResch", 10, 18, 262);
  QFont bold = vCurResch->font();
  bold.setBold(true);
  vCurResch->setFont(bold);
  sResNeed = MakeResearchLabel(gbCurResch, "sResNeed", 10, 40, 160);
  vResNeed = MakeResearchLabel(gbCurResch, "vResNeed", 172, 40, 100);
  sRmdTime = MakeResearchLabel(gbCurResch, "sRmdTime", 10, 60, 160);
  vRmdTime = MakeResearchLabel(gbCurResch, "vRmdTime", 172, 60, 100);
  sNextFS = MakeResearchLabel(gbCurResch, "sNextFS", 10, 83, 136);
  cbNextFS = new QComboBox(gbCurResch);
  cbNextFS->setObjectName("cbNextFS");
  cbNextFS->setGeometry(148, 80, 124, 21);
  sRUp2 = MakeResearchLabel(gbCurResch, "sRUp2", 10, 106, 160);
  eRUp2 = new QLineEdit(gbCurResch);
  eRUp2->setObjectName("eRUp2");
  eRUp2->setReadOnly(true);
  eRUp2->setGeometry(172, 103, 40, 21);
  udRUp2 = new Platform::TUpDown(gbCurResch, 1, 10, 1, false);
  udRUp2->setObjectName("udRUp2");
  udRUp2->setGeometry(212, 103, 16, 21);
  // Writing the text is what commits a step: textChanged runs eRUp2Change, which hands the number
  // to Editor. The budget box below works the same way.
  udRUp2->OnClick = [this] { eRUp2->setText(QString::number(udRUp2->Position())); };
  udRUp2->StepOnKeysOf(eRUp2);
  connect(cbNextFS, &QComboBox::currentIndexChanged, this, &TFResearch::cbNextFSChange);
  connect(eRUp2, &QLineEdit::textChanged, this, &TFResearch::eRUp2Change);

  gbResAloc = new QGroupBox(this);
  gbResAloc->setObjectName("gbResAloc");
  gbResAloc->setGeometry(216, 136, 282, 86);
  sCurrRes = MakeResearchLabel(gbResAloc, "sCurrRes", 10, 18, 160);
  vCurrRes = MakeResearchLabel(gbResAloc, "vCurrRes", 172, 18, 100);
  sPrevRes = MakeResearchLabel(gbResAloc, "sPrevRes", 10, 38, 160);
  vPrevRes = MakeResearchLabel(gbResAloc, "vPrevRes", 172, 38, 100);
  sResBudg = MakeResearchLabel(gbResAloc, "sResBudg", 10, 61, 160);
  eResBudg = new QLineEdit(gbResAloc);
  eResBudg->setObjectName("eResBudg");
  eResBudg->setReadOnly(true);
  eResBudg->setGeometry(172, 58, 40, 21);
  udResBudg = new Platform::TUpDown(gbResAloc, 0, 100, 1, false);
  udResBudg->setObjectName("udResBudg");
  udResBudg->setGeometry(212, 58, 16, 21);
  // A starting position only; FillFields replaces it with the record's budget.
  udResBudg->SetPosition(15);
  udResBudg->OnClick = [this] { eResBudg->setText(QString::number(udResBudg->Position())); };
  udResBudg->StepOnKeysOf(eResBudg);
  sPercent = MakeResearchLabel(gbResAloc, "sPercent", 232, 61, 20);
  sPercent->setText("%");
  connect(eResBudg, &QLineEdit::textChanged, this, &TFResearch::eResBudgChange);

  gbExpReschBnf = new QGroupBox(this);
  gbExpReschBnf->setObjectName("gbExpReschBnf");
  gbExpReschBnf->setGeometry(8, 186, 200, 98);
  lbExpReschBnf = new QListWidget(gbExpReschBnf);
  lbExpReschBnf->setObjectName("lbExpReschBnf");
  lbExpReschBnf->setGeometry(8, 18, 184, 72);
  lbExpReschBnf->setItemDelegate(new TBenefitsDelegate(lbExpReschBnf));
  lbExpReschBnf->setCursor(Qt::WhatsThisCursor);

  bnSend = new QPushButton(this);
  bnSend->setObjectName("bnSend");
  bnSend->setGeometry(330, 258, 80, 25);
  bnSend->setEnabled(false);
  bnExit = new QPushButton(this);
  bnExit->setObjectName("bnExit");
  bnExit->setGeometry(418, 258, 80, 25);
  connect(bnSend, &QPushButton::clicked, this, &TFResearch::bnSendClick);
  connect(bnExit, &QPushButton::clicked, this, &TFResearch::bnExitClick);
  setProperty("HelpContext", kResearchHelpContext);
  FormCreate();
  // Without the main services the window can still be shown, but it does not follow the model
  // while open. Each callback receives only the sub-kind and value, so the lambdas add the kind
  // that OnNotify tells them apart by.
  if (TMainServices* main = MainServices()) {
    m_Notices.Add(&main->Notices(), nkResearch, {rnNewLevel, rnArtefact, rnFullInfo, rnRefresh},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkResearch, subKind, value); });
    m_Notices.Add(&main->Notices(), nkTechnology, {tnSelfAdded},
                  [this](uint8_t subKind, intptr_t value) { OnNotify(nkTechnology, subKind, value); });
  }
}

// Runs in the constructor and again at each FormShow with a record, so it must stay repeatable. It
// has to come before ShowCurrentField, which builds its heading from TechLevel and the radio
// button texts.
void TFResearch::FormCreate() {
  Platform::LoadControlCaptions(this);
  Caption = Platform::ControlText("FResearch", "Caption");
  TechLevel = Platform::ControlText("FResearch", "TechLevel");
  for (int i = 0; i < ResearchFieldCount; ++i)
    rbFS[i]->setText(ResearchLabel(lblFieldOfStudyF, lblFieldOfStudyCount, i));
}

void TFResearch::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormShow();
}

// Load comes before the filling calls because they show the copy, not the model. Without a
// research record the controls stay as they were.
void TFResearch::FormShow() {
  if (PlayerState().Research == nullptr) return;
  FormCreate();
  Editor.Load(*PlayerState().Research);
  FillFields();
  SelectField(Editor.Copy().CurrentField);
  bnSend->setEnabled(false);
}

void TFResearch::FillFields() {
  const TResearch& r = Editor.Copy();
  // Setting eResBudg below fires eResBudgChange, which must not take this for player input. The
  // flag is a plain bool, so filling sections must not be nested: the inner one would clear it too
  // early.
  m_Filling = true;
  vCurrRes->setText(QString::fromStdString(TResearchEditor::YearText(r.YearSpending, r.YearResources)));
  // Before the first year ends there is no last year: no figure, and no caption over nothing.
  const bool lastYear = r.LastYearResources != 0;
  vPrevRes->setText(lastYear
                        ? QString::fromStdString(TResearchEditor::YearText(r.LastYearSpending, r.LastYearResources))
                        : QString());
  sPrevRes->setVisible(lastYear);
  vPrevRes->setVisible(lastYear);
  // Level is the level being researched, so the one already reached is one lower: a Level of 4
  // shows 3 here, while vCurResch shows 4.
  for (int i = 0; i < ResearchFieldCount; ++i) vFSLevel[i]->setText(QString::number(r.Fields[i].Level - 1));
  vResNeed->setText(QString::asprintf("%.0f", Editor.Needed(r.CurrentField)));
  // After a refresh the copy still holds the player's unsent budget, so this does not undo it.
  udResBudg->SetPosition(r.Budget);
  eResBudg->setText(QString::number(r.Budget));
  m_Filling = false;
  setWindowTitle(QString("%1 [%2]").arg(Caption, Platform::ToQString(FormatGameDate(r.Time))));
}

// setChecked does not emit clicked, so rbFSClick is called by hand. A button that is already
// checked is left alone and does not take the focus from another control. A field out of range is
// ignored.
void TFResearch::SelectField(uint8_t field) {
  if (field >= ResearchFieldCount) return;
  if (!rbFS[field]->isChecked()) {
    rbFS[field]->setChecked(true);
    rbFS[field]->setFocus();
  }
  rbFSClick(field);
  MarkModelField();
}

// Bold marks the field the model researches, while the checked button is the player's choice in
// the copy, so the two can differ until the change is sent. Without a record 255 matches no row.
void TFResearch::MarkModelField() {
  const uint8_t current = PlayerState().Research != nullptr ? PlayerState().Research->CurrentField : 255;
  for (int i = 0; i < ResearchFieldCount; ++i) {
    QFont font = rbFS[i]->font();
    font.setBold(i == current);
    rbFS[i]->setFont(font);
  }
}

// The field goes into the copy first, because the calls after it read CurrentField from there.
// Clicking only changes the copy; nothing is sent yet.
void TFResearch::rbFSClick(uint8_t field) {
  Editor.SetCurrentField(field);
  ShowCurrentField();
  UpdateEstimate();
  vResNeed->setText(QString::asprintf("%.0f", Editor.Needed(field)));
  UpdateSend();
  FillBenefits();
}

// Uses the levels of the copy with its selected field, so the list follows the player's choice
// before it is sent. Without an own player the list is emptied.
void TFResearch::FillBenefits() {
  if (PlayerState().SelfPlayer == nullptr) {
    lbExpReschBnf->clear();
    return;
  }
  int16_t levels[ResearchFieldCount];
  Editor.Copy().GetLevels(levels);
  FillNextTechnologies(PlayerState().SelfPlayer->Technologies, levels, Editor.Copy().CurrentField, lbExpReschBnf);
}

void TFResearch::ShowCurrentField() {
  const TResearch& r = Editor.Copy();
  const uint8_t f = r.CurrentField;
  if (f >= ResearchFieldCount) return;
  const TResearchField& entry = r.Fields[f];
  vCurResch->setText(QString("%1, %2 %3").arg(rbFS[f]->text(), TechLevel).arg(entry.Level));
  // Adding the first item to the emptied box selects it and fires cbNextFSChange. Without the flag
  // that would store f as NextField in the copy, and since entry refers to the copy, the real
  // choice would be lost before findData reads it.
  m_Filling = true;
  cbNextFS->clear();
  // Staying is expressed as the field naming itself as the next one, so this entry carries f as
  // its data and the loop skips f. For f = 2 the rows hold 2, 0, 1, 3, 4, 5, 6.
  cbNextFS->addItem(ResearchLabel(lblFieldOfStudyF, lblFieldOfStudyCount, kStayEntry), f);
  for (int i = 0; i < kNextChoices; ++i)
    if (i != f) cbNextFS->addItem(ResearchLabel(lblFieldOfStudyF, lblFieldOfStudyCount, i), i);
  // Looks up by data, since rows and field numbers differ. A value not in the list gives -1 and
  // leaves the box without a selection.
  cbNextFS->setCurrentIndex(cbNextFS->findData(entry.NextField));
  udRUp2->SetPosition(entry.LevelsToGo);
  eRUp2->setText(QString::number(entry.LevelsToGo));
  m_Filling = false;
}

// The visible text is the span in game time, the tooltip the same ticks as real time. An unknown
// estimate also clears the tooltip, so that no older figure stays behind the question mark.
void TFResearch::UpdateEstimate() {
  const TResearchEstimate e = Editor.Estimate(Server().ServerParams.ModelTime, Server().ServerParams.UnitsPerYear);
  if (!e.Known) {
    vRmdTime->setText("?");
    vRmdTime->setToolTip(QString());
    return;
  }
  vRmdTime->setText(Platform::ToQString(FormatGameSpan(e.Ticks)).toLower());
  vRmdTime->setToolTip(Platform::ToQString(lblTimeRT.c_str()) + ": " + Platform::ToQString(FormatRealTime(e.Ticks)));
}

// Compares settings instead of remembering that something was touched, so putting a value back to
// the model's disables the button again.
void TFResearch::UpdateSend() {
  bnSend->setEnabled(PlayerState().Research != nullptr && Editor.Changed(*PlayerState().Research));
}

// A negative index means no selection and is not a choice. The stored number comes from the item's
// data, because the row depends on which field is shown.
void TFResearch::cbNextFSChange(int index) {
  if (m_Filling || index < 0) return;
  Editor.SetNextField(static_cast<uint8_t>(cbNextFS->itemData(index).toUInt()));
  UpdateSend();
}

void TFResearch::eRUp2Change() {
  if (m_Filling) return;
  Editor.SetLevelsToGo(TResearchEditor::ParseNumber(eRUp2->text().toStdString()));
  UpdateSend();
}

// The copy takes the clamped number and the edit is corrected to match: 130 becomes 100. The
// correction runs under m_Filling so that it does not call this handler again.
void TFResearch::eResBudgChange() {
  if (m_Filling) return;
  const uint8_t budget = Editor.SetBudget(TResearchEditor::ParseNumber(eResBudg->text().toStdString()));
  UpdateEstimate();
  if (eResBudg->text() != QString::number(budget)) {
    m_Filling = true;
    eResBudg->setText(QString::number(budget));
    m_Filling = false;
  }
  udResBudg->SetPosition(budget);
  UpdateSend();
}

void TFResearch::bnSendClick() {
  if (PlayerState().Research == nullptr) return;
  // When Send answers false nothing has changed, so the button stays enabled and the player can
  // try again.
  if (Editor.Send(*PlayerState().Research)) bnSend->setEnabled(false);
}

// Only the copy and the button are reset; the controls keep the dropped values until FormShow
// fills them again.
void TFResearch::DropChanges() {
  bnSend->setEnabled(false);
  if (PlayerState().Research != nullptr) Editor.Load(*PlayerState().Research);
}

void TFResearch::bnExitClick() {
  DropChanges();
  // Set before hide, so the result is in place once the window disappears: 1 here, 2 for Escape.
  // The window is hidden and not destroyed because it is shown again later.
  setProperty("ModalResult", 1);
  hide();
}

void TFResearch::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    DropChanges();
    setProperty("ModalResult", 2);
    hide();
    return;
  }
  QWidget::keyPressEvent(e);
}

// A new level or an artefact beeps and then falls through to the full reload, which discards
// unsent settings. A refresh keeps them and renews only the figures.
void TFResearch::OnNotify(uint8_t kind, uint8_t subKind, intptr_t) {
  if (!isVisible() || PlayerState().Research == nullptr) return;
  if (kind == nkResearch) {
    switch (subKind) {
      case rnNewLevel:
      case rnArtefact:
        QApplication::beep();
        [[fallthrough]];
      case rnFullInfo:
        Editor.Load(*PlayerState().Research);
        FillFields();
        SelectField(Editor.Copy().CurrentField);
        bnSend->setEnabled(false);
        break;
      case rnRefresh:
        Editor.Refresh(*PlayerState().Research);
        FillFields();
        // The year totals and points have moved, so the estimate is worked out again. SelectField
        // is not called, which leaves the player's selected field and focus alone.
        UpdateEstimate();
        MarkModelField();
        break;
      default:
        break;
    }
    return;
  }
  if (kind == nkTechnology && subKind == tnSelfAdded) FillBenefits();
}

void ShowResearchWindow(TFResearch* window) {
  // The visibility test keeps a second request from starting another modal showing of the same
  // window.
  if (window == nullptr || PlayerState().Research == nullptr || window->isVisible()) return;
  ShowModalWindow(window);
}

}  // namespace Game
