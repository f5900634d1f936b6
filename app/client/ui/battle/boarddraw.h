// The battle board: the off-screen board picture TBackBuffer2 (14 x 14 cells
// of 35 pixels), the sprite sheet of salvoes and hit markers ("Battle", 100 x
// 32: mask with AND, picture with OR), and the drawing of the board, its
// tokens, the animation frame and the selection with its token panel.
//
// Sprite sheet cells (left, top, right, bottom): (0,0,32,32) a token whose
// design the record lacks; (32,0,49,17) hit marker mask; (49,0,66,17) beam
// hit; (66,0,83,17) torpedo hit; (83,0,100,17) torpedo miss; (32,18,41,27)
// salvo head mask; (41,18,50,27) salvo head; trail cells from row 18 on.
#pragma once
#include <QImage>
#include <QRect>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/ui/battle/battleplay.h"

namespace Game {

// The main window's pictures the board uses; any may be missing.
struct TBoardPictures {
  const QImage* StarBackground = nullptr;
  const QImage* PlanetSheet = nullptr;
  const std::vector<QImage>* Starbases = nullptr;  // 32-pixel strips
  const std::vector<QImage>* Fleets = nullptr;     // 32-pixel strips
  const std::vector<QImage>* Emblems = nullptr;    // 8-pixel strips
};

class TBackBuffer2 {
 public:
  TBackBuffer2(int width, int height);
  TBackBuffer2(const TBackBuffer2&) = delete;
  TBackBuffer2& operator=(const TBackBuffer2&) = delete;

  // Loads the sprite sheet on the first call.
  void PrepareBoardCanvas();
  void FillBoardBackground(const TBoardPictures& pictures);
  void CopyBoardTo(QImage& canvas) const;

  QImage Bitmap;
  QRect BoardRect;
  QImage Sprites;
};

// The trail behind a salvo's head: mask x, sprite x, size, gap per row.
struct TTrailRow {
  int MaskX, SpriteX, Size, Gap;
};
extern const TTrailRow TrailRows[10];

// Where the planet stands on a board of that size for a battle.
QRect PlanetPlaceRect(uint32_t battleId, int width, int height);
// The distances from the start at which the trail's rows are drawn for a head
// that far out; the tenth row only when the draw says so.
std::vector<int> TrailDistances(double travelled, bool tenthDrawn);
// The picture of image n of a list of strips of square cells (null when none).
QImage ListImage(const std::vector<QImage>* list, int size, int n);
int ListCount(const std::vector<QImage>* list, int size);

// What the board needs of the viewer besides the engine.
struct TBoardView {
  TBattlePlayback* Play = nullptr;
  TBoardPictures Pictures;
  uint32_t BattleId = 0;
};

void DrawBoard(TBackBuffer2& buffer, const TBoardView& view);
void DrawToken(TBackBuffer2& buffer, const TBoardView& view, const TBBToken& token, bool transparent);
// Composes the frame into the canvas from the board buffer; true while a
// salvo is in flight. Plays the explosion through the engine's voices.
bool RenderFrame(TBackBuffer2& buffer, const TBoardView& view, QImage& canvas, bool advance);
// The yellow frame around the selected cell.
void DrawSelectionFrame(QImage& canvas, int column, int row);

// The selected-token panel, as lines.
struct TSelectionPanel {
  bool HasToken = false;
  TString Header;
  std::vector<std::pair<TString, TString>> Rows;  // label, value
  TString TargetLine;
  TString Strategy;
  TString Leave;  // right of the strategy; empty when none
};
TSelectionPanel DescribeSelection(const TBattlePlayback& play);
void PaintSelectionPanel(QImage& panel, const TSelectionPanel& content);
// Draws a line with the fitting rule: smaller serif fonts when it is wider
// than the width; answers the height it took.
int DrawFittedLine(class QPainter& p, int x, int y, int width, int lineHeight, const TString& text);

}  // namespace Game
