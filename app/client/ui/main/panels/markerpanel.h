// The marker panel of the summary area: the editor of the focused marker. It
// holds the focused marker as the edited marker with a saved copy, shows and
// changes its colours, styles, pin, text and pen in place (the map redraws at
// once), saves it to the server, undoes unsaved changes, deletes it, and opens
// the dialog that shares it with other races. While a new marker's first
// points are placed on the map it shows the placement prompt instead; a
// foreign marker is shown read-only and can only be deleted. The map's editing
// (the main window's marker drawing) reaches it through TMarkerEditing.
#pragma once
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>

#include "client/ui/main/frame/commandframe.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace Game {

class TMainServices;
class TMarker;

// The 15 marker colours by 4-bit code (0x00BBGGRR); code 1 for a code outside the table.
uint32_t MarkerColour(uint32_t code);

// What a marker combo box item shows, drawn into an image of that size:
// a colour swatch, a pin image of the sheet in the image colour (32: the
// "None" text), a brush pattern or a pen line in the current colour.
enum class TMarkerItemKind { Colour, ImageStyle, BrushStyle, PenStyle };
QImage MarkerItemPicture(TMarkerItemKind kind, int code, uint32_t colourCode, const QSize& size, const QImage* pins,
                         const QString& none);

// Which rows of the attribute controls an own marker of that shape shows.
struct TMarkerRows {
  bool pen = false;       // the pen group
  bool penStyle = false;  // style and width rows
  bool arrow = false;
  bool segment = false;
  bool brush = false;
};
TMarkerRows MarkerRowsFor(uint8_t shape, uint8_t imageStyle);

class TMarkerPanel : public QObject, public TSummaryPanel, public TMarkerEditing {
 public:
  explicit TMarkerPanel(TMainServices& main);
  ~TMarkerPanel() override;

  // The summary panel's hooks.
  void LoadTexts(Platform::TIniFile& texts) override;
  void Init() override;
  void Show() override;
  void TakeNewMarker(TMarker* marker) override;

  // What the map's editing asks.
  bool DrawCenter() const override;
  void ShowSecondPointPrompt() override;
  void FinishPlacement() override;
  void UpdateButtons() override;
  void ShowSegment(int maximum, int position) override;
  void SetEditButton(bool down) override;
  QString DropSegmentTitle() const override { return m_DropSegment; }
  void CancelEdit(bool refresh) override;

  // Handlers.
  void ColorChange(QComboBox* box);
  void cbImageStyleChange();
  void cbBrushStyleChange();
  void cbPenStyleChange();
  void udPenWidthClick();
  void chPenArrowClick();
  void eTextChange();
  void udSegmentClick();
  void bnEditModeClick();
  void bnSaveClick();
  void bnCancelClick(bool refresh);
  void bnDeleteClick();
  void bnSend2RaceClick();
  void bnInitCancelClick();

  // Opens the dialog that shares the edited marker with other races, its top
  // left corner at the screen point (installed by the program start).
  void (*SendToRaces)(QWidget* owner, const QPoint& topLeft) = nullptr;

  QWidget* pnSumMR = nullptr;
  QToolButton *bnSend2Race = nullptr, *bnEditMode = nullptr, *bnSave = nullptr, *bnCancel = nullptr,
              *bnDelete = nullptr;
  QLabel* vLookers = nullptr;
  QGroupBox *gbImage = nullptr, *gbBrush = nullptr, *gbPen = nullptr;
  QLabel *sImageStyle = nullptr, *sImageColor = nullptr, *sBrushStyle = nullptr, *sBrushColor = nullptr,
         *sPenStyle = nullptr, *sPenColor = nullptr, *sPenWidth = nullptr, *sSegment = nullptr, *sText = nullptr;
  QComboBox *cbImageStyle = nullptr, *cbImageColor = nullptr, *cbBrushStyle = nullptr, *cbBrushColor = nullptr,
            *cbPenStyle = nullptr, *cbPenColor = nullptr, *cbTextColor = nullptr;
  QSpinBox *udPenWidth = nullptr, *udSegment = nullptr;
  QCheckBox* chPenArrow = nullptr;
  QLineEdit* eText = nullptr;
  QWidget* pnInitMode = nullptr;
  QLabel *initCaption = nullptr, *sInitStep = nullptr;
  QRadioButton *rbDrawCorner = nullptr, *rbDrawCenter = nullptr;
  QPushButton* bnInitCancel = nullptr;

 private:
  void Build();
  // Leaves the edited marker for another one (step 1 of the panel's show).
  void LeaveEditedMarker();
  void SelectCode(QComboBox* box, int code);
  int SelectedCode(const QComboBox* box) const;
  // The item pictures in the edited marker's current colours.
  void RepaintItems(QComboBox* box);
  void Changed();
  void DropEdited();

  TMainServices& m_Main;
  // A marker being placed: not in the world, owned here until it goes in.
  std::unique_ptr<TMarker> m_Placing;
  int32_t m_Filling = 0;
  QString m_InitPoint, m_InitLine0, m_InitLine1, m_InitCaption, m_DropSegment, m_DropMarker;
};

}  // namespace Game
