// What the eight map filter dialogs share: radio buttons that choose the
// filter's mode, an optional part below a bevel that only one mode uses (check
// boxes of the filter's bits, or a list of designs or races whose marks the
// player sets), and the OK button that writes the mode and the bits. The tool
// bar's button saves the settings, shows the dialog, restores them unless OK
// closed it, derives its own state from them, keeps it in a DrawFlags bit and
// has the world model apply the filter again (RunFilterDialog).
#pragma once
#include <QListWidget>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <vector>

#include "client/ui/main/tools/dialogs/tooldlg.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QToolButton;

namespace Game {

// The nine hull class bits of the class filters (class i is bit 0x20 << i).
extern const uint16_t HullClassBits[9];
// True when the filter has every one of them.
bool AllHullClasses(uint16_t filter);

// A list whose rows carry a mark the player toggles on the check image at the
// row's left; the text beside it does not toggle. Marks live in the model.
class TMarkList : public QListWidget {
  Q_OBJECT

 public:
  explicit TMarkList(QWidget* owner);
  std::function<bool(int number)> IsMarked;
  std::function<void(int number)> ToggleMark;
  // Called after a mark changed.
  std::function<void()> MarkChanged;
  // Adds a row: its text (plain) and the number behind it.
  void AddRow(const QString& text, int number);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class TFilterDlg : public TToolDlg {
  Q_OBJECT

 public:
  TFilterDlg(QWidget* owner, const char* name, int width, int helpTopic);

  // The settings the dialog edits: the mode and the 8- or 16-bit filter.
  int32_t* Mode = nullptr;
  uint8_t* Filter8 = nullptr;
  uint16_t* Filter16 = nullptr;
  // The radio button taken for a mode no button stands for, and by OK when
  // none is checked (-1: none is checked, and OK keeps the mode).
  int DefaultRadio = -1;
  // The tool-bar button's DrawFlags bit and the object type filtered again
  // (0: none).
  uint32_t DrawBit = 0;
  uint8_t FilterType = 0;
  // The check box above the bevel the tool bar reads even after Escape, with
  // its DrawFlags bit (null: none).
  QCheckBox* FilledBox = nullptr;
  uint32_t FilledBit = 0;
  // The tool-bar button the dialog is placed at.
  QWidget* Button = nullptr;

  std::vector<QRadioButton*> Radios;
  std::vector<int32_t> RadioModes;
  std::vector<QCheckBox*> Checks;
  std::vector<uint32_t> CheckBits;
  QFrame* Bevel1 = nullptr;
  QToolButton* bnOK = nullptr;
  TMarkList* List = nullptr;
  QLabel* vTotalInfo = nullptr;
  int Listed = 0;
  int Marked = 0;

  // Loads the controls from the settings and places the dialog.
  virtual void FormShow();
  // Places the dialog for the part of it in use.
  void rbFilterClick();
  // Writes the mode and the filter from the controls.
  void bnOKClick();
  // The tool-bar button's state for the settings now in force.
  virtual bool ButtonDown() const = 0;

  uint32_t FilterValue() const;
  void SetFilterValue(uint32_t value);

 protected:
  // Layout steps, top to bottom.
  QRadioButton* AddRadio(const char* name, int32_t mode, const char* section);
  QCheckBox* AddAboveBevel(const char* name, const char* section);
  void AddBevel();
  // A part below the bevel that the radio button shows; checks and labels go into it.
  void BeginPanel(int radio, const char* name);
  QCheckBox* AddCheck(const char* name, uint32_t bits, const QString& text);
  void AddLabel(const char* name, const QString& text);
  // A list part with its count label; gap: pixels between the list and the label.
  void AddListPanel(int radio, const char* name, int gap);
  void EndLayout();
  // The list's rows (list dialogs).
  virtual void FillList() {}

 private:
  struct TPart {
    int radio = -1;
    QWidget* panel = nullptr;
    bool list = false;
    int gap = 0;
  };
  std::vector<TPart> m_Parts;
  QWidget* m_Panel = nullptr;
  int m_Y = 6;
  int m_PanelY = 0;
  int m_LastRadioBottom = 0;
  void UpdateTotal();
};

// The tool bar's handling of a filter dialog's button. exec shows the dialog
// (null: its own modal loop; tests pass their own) and answers 1 for OK.
void RunFilterDialog(TFilterDlg& dialog, QAbstractButton* button, int (*exec)(TFilterDlg&) = nullptr);

}  // namespace Game
