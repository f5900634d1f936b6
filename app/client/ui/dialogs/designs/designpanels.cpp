/*
 * Creates the controls of the design panel and the technology panel at fixed pixel positions,
 * loads their captions and shows the cost of a selected slot. BuildDesignPanel comes first: it
 * returns the control pointers that the other design functions work on, and an optional part not
 * asked for stays null there. The controls also carry object names, and the caption loaders look
 * them up by name, so renaming one breaks the link to its text. The technology panel returns no
 * pointers and is reached by name alone.
 */
#include "client/ui/dialogs/designs/designpanels.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "client/foundation/text/labels.h"
#include "client/ui/dialogs/designs/designrules.h"
#include "client/ui/techview/designpicture.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// Left column width and text row height in pixels; the group heights below are counted in these
// rows, so a taller row moves everything under it.
constexpr int kColumn = 176;
constexpr int kRow = 14;

// The Qt parent owns the new control and deletes it with itself, so callers may keep the bare
// pointer but must not delete it.
template <typename T>
T* Make(QWidget* owner, const std::string& name, int x, int y, int w, int h) {
  auto* control = new T(owner);
  control->setObjectName(QString::fromStdString(name));
  control->setGeometry(x, y, w, h);
  return control;
}

// A one-row figure, right-aligned so that the digits of stacked rows line up.
QLabel* Value(QWidget* owner, const std::string& name, int x, int y, int w) {
  QLabel* label = Make<QLabel>(owner, name, x, y, w, kRow);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setStyleSheet("color: #000080;");
  return label;
}

// Four cost rows (sPrefix0..3 with vPrefix0..3) in a group box.
void CostRows(QGroupBox* box, const char* caption, const char* value, int top) {
  const int w = box->width();
  for (int k = 0; k < 4; ++k) {
    Make<QLabel>(box, caption + std::to_string(k), 4, top + kRow * k, w - 44, kRow);
    // In the 108 pixel wide gbDCost the figure starts at 66 and ends at 104, leaving 4 pixels to
    // the frame.
    Value(box, value + std::to_string(k), w - 42, top + kRow * k, 38);
  }
}

// Starts from the control's own font, so the family is kept and just weight and size change.
QFont BoldFont(QWidget* control, int pixels) {
  QFont font = control->font();
  font.setBold(true);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

QString Number(int value) { return QString::number(value); }

TDesignPanel BuildDesignPanel(QWidget* panel, const TDesignPanelParts& parts) {
  TDesignPanel p;
  p.panel = panel;
  // y is the top of the next part and grows with each part present. For the design editor it runs
  // 4, 30, 108 and, after the alias button, 135.
  int y = 4;
  if (parts.nameEdit) {
    p.eName = Make<QLineEdit>(panel, "eName", 0, y, kColumn, 22);
    // The same limit as DesignNameLength in designrules.h; keep the two equal.
    p.eName->setMaxLength(25);
  } else {
    p.vName = Make<QLabel>(panel, "vName", 0, y, kColumn, 22);
    p.vName->setWordWrap(true);
    p.vName->setFont(BoldFont(p.vName, 12));
    p.vName->setStyleSheet("color: #000080;");
  }
  y += 26;
  p.imgTech = Make<Platform::TImage>(panel, "imgTech", 0, y + 4, 64, 64);
  p.gbDCost = Make<QGroupBox>(panel, "gbDCost", 68, y, kColumn - 68, 74);
  CostRows(p.gbDCost, "sDMnr", "vDMnr", 16);
  y += 78;
  if (parts.aliasButton) {
    p.bnAliace = Make<QPushButton>(panel, "bnAliace", 0, y, kColumn, 23);
    y += 27;
  }
  if (parts.build) {
    auto* build = Make<QFrame>(panel, "pnBuild", 0, y, kColumn, 3 * kRow + 6);
    build->setFrameShape(QFrame::StyledPanel);
    build->setFrameShadow(QFrame::Sunken);
    const char* counters[3][2] = {{"sBeBuild", "vBeBuild"}, {"sIsUsed", "vIsUsed"}, {"sWasIsBuild", "vWasIsBuild"}};
    for (int k = 0; k < 3; ++k) {
      Make<QLabel>(build, counters[k][0], 6, 3 + kRow * k, kColumn - 62, kRow);
      Value(build, counters[k][1], kColumn - 56, 3 + kRow * k, 50);
    }
    p.pnBuild = build;
    y += 3 * kRow + 10;
  }
  const int bottom = 402;
  if (parts.slotCost) {
    // y is not advanced past this group: it shares its top with the summary, and ShowSlotCostGroup
    // moves the summary down when the group appears.
    p.gbICost = Make<QGroupBox>(panel, "gbICost", 0, y, kColumn, 16 + 5 * kRow + 4);
    CostRows(p.gbICost, "sIMnr", "vIMnr", 16);
    // CostRows returns no pointers, so the figures are fetched back by name for
    // ShowSlotCostFigures to write to.
    for (int k = 0; k < 4; ++k)
      p.vIMnr[k] = p.gbICost->findChild<QLabel*>(QString("vIMnr%1").arg(k), Qt::FindDirectChildrenOnly);
    p.sMass = Make<QLabel>(p.gbICost, "sMass", 6, 16 + 4 * kRow, kColumn - 60, kRow);
    p.vMass = Value(p.gbICost, "vMass", kColumn - 56, 16 + 4 * kRow, 50);
    p.gbICost->hide();
  }
  // The summary takes what is left of the column. With y at 135 it is 267 high and its picture
  // 247, the same difference of 20 that ShowSlotCostGroup keeps.
  p.gbSummary = Make<QGroupBox>(panel, "gbSummary", 0, y, kColumn, bottom - y);
  p.vSummary = Make<Platform::TImage>(p.gbSummary, "vSummary", 4, 16, kColumn - 8, bottom - y - 20);

  p.imgSlots = Make<Platform::TImage>(panel, "imgSlots", kColumn + 4, 4, SlotPictureSize, SlotPictureSize);
  p.imgSlots->SetTransparentColor(SlotPictureTransparent);
  p.vCanHold = Make<QLabel>(panel, "vCanHold", kColumn + 4, SlotPictureSize + 8, SlotPictureSize, 60);
  p.vCanHold->setWordWrap(true);
  p.vCanHold->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return p;
}

void LoadDesignPanelTexts(const TDesignPanel& p, const char* section) {
  // gbICost is null in a panel built without the slot cost, hence the test before its labels are
  // sought.
  for (QGroupBox* box : {p.gbDCost, p.gbICost})
    if (box != nullptr)
      for (int k = 0; k < 4; ++k) {
        const QString prefix = box == p.gbDCost ? "sDMnr%1" : "sIMnr%1";
        if (auto* label = box->findChild<QLabel*>(prefix.arg(k)))
          label->setText(Platform::ToQString(lblConstructionCostF[k].c_str()));
      }
  // Walks all descendants, so labels inside the group boxes and the build frame are reached too. A
  // control without a text in the section keeps the caption it has.
  for (QWidget* control : p.panel->findChildren<QWidget*>()) {
    const std::string name = control->objectName().toStdString();
    if (name.rfind("gb", 0) == 0 || name == "sBeBuild" || name == "sIsUsed" || name == "sWasIsBuild" ||
        name == "sMass") {
      const QString text = Platform::ControlText(section, name.c_str());
      if (!text.isEmpty()) Platform::SetControlCaption(control, text);
    }
  }
}

// Keeps the lower edge of the summary fixed and moves its top. In the editor the summary spans 135
// to 401 and the cost group ends at 224, so showing the group gives a top of 226 and a height of
// 176; hiding it restores 135 and 267.
void ShowSlotCostGroup(const TDesignPanel& p, bool shown) {
  if (p.gbICost == nullptr) return;
  const int bottom = p.gbSummary->geometry().bottom();
  p.gbICost->setVisible(shown);
  const int top = shown ? p.gbICost->geometry().bottom() + 2 : p.gbICost->y();
  // QRect::bottom() is top + height - 1, which is why 1 is added back here.
  p.gbSummary->setGeometry(p.gbSummary->x(), top, p.gbSummary->width(), bottom - top + 1);
  p.vSummary->resize(p.vSummary->width(), p.gbSummary->height() - 20);
  // The old picture was drawn for another height, so the caller has to paint the summary again
  // afterwards.
  p.vSummary->ClearPicture();
}

// A cost with Shown set needs a panel built with slotCost, because the labels are used without a
// null test. A cost not shown leaves the old figures in the hidden group.
void ShowSlotCostFigures(const TDesignPanel& p, const TSlotCost& cost) {
  if (cost.Shown) {
    p.gbICost->setTitle(Platform::ToQString(cost.Caption.c_str()));
    for (int k = 0; k < 4; ++k) p.vIMnr[k]->setText(Number(cost.Cost[k]));
    p.vMass->setText(Number(cost.Mass));
    p.sMass->setVisible(cost.MassShown);
    p.vMass->setVisible(cost.MassShown);
  }
  ShowSlotCostGroup(p, cost.Shown);
}

void BuildTechInfoPanel(QWidget* panel) {
  auto* name = Make<QLabel>(panel, "vFullName", 76, 6, 286, 47);
  name->setWordWrap(true);
  name->setFont(BoldFont(name, 13));
  name->setStyleSheet("color: #000080;");
  Make<Platform::TImage>(panel, "imgTech", 6, 6, 64, 64);
  auto* memo = Make<QLabel>(panel, "vShortMemo", 76, 54, 286, 16);
  memo->setStyleSheet("color: #800000;");
  auto* levels = Make<QGroupBox>(panel, "gbRLevels", 6, 74, 176, 16 + 6 * kRow + 6);
  for (int k = 0; k < 6; ++k) {
    Make<QLabel>(levels, "sFS" + std::to_string(k), 6, 16 + kRow * k, 120, kRow);
    Value(levels, "vFS" + std::to_string(k), 126, 16 + kRow * k, 44);
  }
  // As high as the levels group beside it: the four minerals take rows 0 to 3, row 4 stays blank
  // and the research cost stands in row 5.
  auto* cost = Make<QGroupBox>(panel, "gbCost", 186, 74, 176, 16 + 6 * kRow + 6);
  for (int k = 0; k < 4; ++k) {
    Make<QLabel>(cost, "sMineral" + std::to_string(k), 6, 16 + kRow * k, 120, kRow);
    Value(cost, "vMineral" + std::to_string(k), 126, 16 + kRow * k, 44);
  }
  Make<QLabel>(cost, "sReschCost", 6, 16 + kRow * 5, 120, kRow);
  // Starts 10 pixels further left than the figures above but ends at the same 170, which gives
  // room for longer numbers.
  Value(cost, "vReschCost", 116, 16 + kRow * 5, 54);
  auto* descr = Make<QGroupBox>(panel, "gbDescr", 6, 182, 357, 162);
  Make<Platform::TImage>(descr, "vDescr", 6, 14, 345, 145);
}

// Each control is looked up and skipped when absent, so the order of building and loading matters:
// before BuildTechInfoPanel there is nothing to fill.
void LoadTechInfoTexts(QWidget* panel) {
  for (const char* name : {"gbRLevels", "gbCost", "gbDescr", "sReschCost"})
    if (auto* control = panel->findChild<QWidget*>(name)) {
      const QString text = Platform::ControlText("FTechnology", name);
      if (!text.isEmpty()) Platform::SetControlCaption(control, text);
    }
  for (int k = 0; k < 6; ++k)
    if (auto* label = panel->findChild<QLabel*>(QString("sFS%1").arg(k)))
      label->setText(Platform::ToQString(lblFieldOfStudyF[k].c_str()));
  for (int k = 0; k < 4; ++k)
    if (auto* label = panel->findChild<QLabel*>(QString("sMineral%1").arg(k)))
      label->setText(Platform::ToQString(lblConstructionCostF[k].c_str()));
}

}  // namespace Game
