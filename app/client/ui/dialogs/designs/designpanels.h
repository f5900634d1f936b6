// The panels the design and technology windows share, laid out once: the
// design panel (name, hull icon, cost of one unit, build counters, the
// selected slot's cost, the summary and the slot picture) that the design
// summary painter fills by control name, and the technology information panel
// (name, picture, restriction line, required levels, cost, description) that
// the technology items' information operation fills.
#pragma once
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Platform {
class TImage;
}

namespace Game {

struct TSlotCost;

// The parts a window's design panel has besides the common ones.
struct TDesignPanelParts {
  bool nameEdit = false;  // eName (editor) instead of the vName label
  bool aliasButton = false;
  bool slotCost = false;  // gbICost
  bool build = false;     // pnBuild with the three counters
};

struct TDesignPanel {
  QWidget* panel = nullptr;
  QLabel* vName = nullptr;
  QLineEdit* eName = nullptr;
  QPushButton* bnAliace = nullptr;
  Platform::TImage* imgTech = nullptr;
  Platform::TImage* imgSlots = nullptr;
  Platform::TImage* vSummary = nullptr;
  QLabel* vCanHold = nullptr;
  QGroupBox* gbDCost = nullptr;
  QGroupBox* gbICost = nullptr;
  QGroupBox* gbSummary = nullptr;
  QWidget* pnBuild = nullptr;
  QLabel* sMass = nullptr;
  QLabel* vMass = nullptr;
  QLabel* vIMnr[4] = {};
};

// Lays the panel out in panel (at least 500 x 406): the left column of
// 176 pixels, the slot picture to its right with vCanHold below.
TDesignPanel BuildDesignPanel(QWidget* panel, const TDesignPanelParts& parts);

// The cost captions of the panel (section "ConstructionCost") and the texts
// of section, keyed by control name, for the group boxes and counters.
void LoadDesignPanelTexts(const TDesignPanel& p, const char* section);

// Shows or hides the slot cost group; the summary grows into its place.
void ShowSlotCostGroup(const TDesignPanel& p, bool shown);
// Fills the slot cost group with cost where it is shown, then shows or hides it.
void ShowSlotCostFigures(const TDesignPanel& p, const TSlotCost& cost);

// The technology information panel in panel (369 x 346).
void BuildTechInfoPanel(QWidget* panel);
// Its captions: the group boxes from section "FTechnology", the field and
// cost names from the label file.
void LoadTechInfoTexts(QWidget* panel);

// A label's text through the checked formatter's plain "%d".
QString Number(int value);

}  // namespace Game
