/*
 * Lays out the repair dialog and turns its check boxes into a flag word. The constructor creates
 * the controls, sets their starting state, connects the clicks and then calls FormCreate, which
 * needs the controls to exist because it puts in their texts. Three click handlers share
 * ExclusiveClick, while chDelCacheO stays outside that rule. Only bnDelete runs the m_ClearFiles
 * callback; bnContinue just rejects.
 */
#include "client/foundation/forms/repaird.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <utility>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/forms/dialogfont.h"
#include "client/foundation/text/labels.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// From the left edge at 11 a box ends at 360, which leaves 11 pixels free on the right of the
// 371-pixel dialog as well.
constexpr int kCheckBoxWidth = 349;

QCheckBox* NewCheckBox(QWidget* parent, const char* name, int top, int width) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  box->setGeometry(11, top, width, 20);
  return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, int left) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(left, 204, 173, 25);
  return button;
}

}  // namespace

TFRepairFiles::TFRepairFiles(QWidget* owner, TClearFiles clearFiles)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ClearFiles(std::move(clearFiles)) {
  setObjectName("FRepairFiles");
  setWindowTitle("Repair");
  setFixedSize(371, 233);
  // The form's own colour, 0x00CAAB77 in the platform's blue-green-red order: no
  // skin is in effect yet when the dialog shows.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x77, 0xAB, 0xCA));
  setPalette(colours);
  setFont(DialogFont());

  // The boxes reach across the dialog: the layout's widths were made for a
  // narrower font and cut the longer texts.
  chDelCacheI = NewCheckBox(this, "chDelCacheI", 127, kCheckBoxWidth);
  chDelOrvane = NewCheckBox(this, "chDelOrvane", 153, kCheckBoxWidth);
  chFromBack = NewCheckBox(this, "chFromBack", 102, kCheckBoxWidth);
  bnContinue = NewButton(this, "bnContinue", 7);
  bnDelete = NewButton(this, "bnDelete", 191);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setGeometry(7, 4, 357, 91);
  sMsg = new QLabel(Panel1);
  sMsg->setObjectName("sMsg");
  sMsg->setGeometry(4, 3, 348, 84);
  sMsg->setWordWrap(true);
  sMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  sMsg->setStyleSheet("color: navy");
  chDelCacheO = NewCheckBox(this, "chDelCacheO", 178, kCheckBoxWidth);

  // This state must match what ExclusiveClick would leave: setChecked does not emit clicked, so
  // the other two boxes are disabled by hand.
  chFromBack->setChecked(true);
  chDelCacheI->setEnabled(false);
  chDelOrvane->setEnabled(false);
  bnContinue->setDefault(true);

  // Qt's default tab order is the order of creation; this chain starts with the buttons and then
  // goes down the boxes from top to bottom. Each call puts its second widget after its first, so
  // the calls must stay in this sequence.
  setTabOrder(bnContinue, bnDelete);
  setTabOrder(bnDelete, chFromBack);
  setTabOrder(chFromBack, chDelCacheI);
  setTabOrder(chDelCacheI, chDelOrvane);
  setTabOrder(chDelOrvane, chDelCacheO);
  bnContinue->setFocus();

  // clicked comes only from the user, unlike toggled, so the setChecked calls in ExclusiveClick do
  // not set off the other boxes' handlers.
  connect(chFromBack, &QCheckBox::clicked, this, &TFRepairFiles::chFromBackClick);
  connect(chDelCacheI, &QCheckBox::clicked, this, &TFRepairFiles::chDelCacheIClick);
  connect(chDelOrvane, &QCheckBox::clicked, this, &TFRepairFiles::chDelOrvaneClick);
  connect(bnContinue, &QPushButton::clicked, this, &QDialog::reject);
  connect(bnDelete, &QPushButton::clicked, this, &TFRepairFiles::bnDeleteClick);

  FormCreate();
}

void TFRepairFiles::FormCreate() {
  m_HelpContext = 596;
  setProperty("HelpContext", m_HelpContext);
  // The texts do not follow the screen order: entry 4 belongs to the lowest box, chDelCacheO, and
  // entry 5 to chDelOrvane above it.
  setWindowTitle(Platform::ToQString(lblClientCrushF[0].c_str()));
  sMsg->setText(Platform::ToQString(lblClientCrushF[1].c_str()));
  chFromBack->setText(Platform::ToQString(lblClientCrushF[2].c_str()));
  chDelCacheI->setText(Platform::ToQString(lblClientCrushF[3].c_str()));
  chDelCacheO->setText(Platform::ToQString(lblClientCrushF[4].c_str()));
  chDelOrvane->setText(Platform::ToQString(lblClientCrushF[5].c_str()));
  bnContinue->setText(Platform::ToQString(lblClientCrushF[6].c_str()));
  bnDelete->setText(Platform::ToQString(lblClientCrushF[7].c_str()));
}

// The untouched dialog gives 1; chDelCacheI together with chDelCacheO gives 2 + 4 = 6. With no box
// checked the result is 0.
uint16_t TFRepairFiles::Flags() const {
  uint16_t flags = 0;
  if (chFromBack->isChecked()) flags |= cfFromBackup;
  if (chDelOrvane->isChecked()) flags |= cfDelDatabase;
  if (chDelCacheI->isChecked()) flags |= cfDelCacheIn;
  if (chDelCacheO->isChecked()) flags |= cfDelCacheOut;
  return flags;
}

// Qt has already flipped the box when clicked arrives, so isChecked is the new state. Unchecking
// only enables the other two and checks neither, so all three can be off.
void TFRepairFiles::ExclusiveClick(QCheckBox* clicked, QCheckBox* other1, QCheckBox* other2) {
  if (clicked->isChecked()) {
    other1->setChecked(false);
    other1->setEnabled(false);
    other2->setChecked(false);
    other2->setEnabled(false);
  } else {
    other1->setEnabled(true);
    other2->setEnabled(true);
  }
}

void TFRepairFiles::chFromBackClick() { ExclusiveClick(chFromBack, chDelCacheI, chDelOrvane); }
void TFRepairFiles::chDelCacheIClick() { ExclusiveClick(chDelCacheI, chFromBack, chDelOrvane); }
void TFRepairFiles::chDelOrvaneClick() { ExclusiveClick(chDelOrvane, chFromBack, chDelCacheI); }

void TFRepairFiles::bnDeleteClick() {
  // Calling an empty std::function would throw, hence the test. The callback runs to its end
  // before the dialog closes, and it is called even when the flags are 0.
  if (m_ClearFiles) m_ClearFiles(Flags());
  accept();
}

}  // namespace Game
