/*
 * Draws the battle board in layers and composes the animation over it. DrawBoard paints the still
 * picture into the bitmap of a TBackBuffer2: background, planet, grid, then the front token of
 * each occupied cell through DrawToken. RenderFrame copies that bitmap, adds aim lines, salvoes
 * and hit markers to the copy and blits it to the canvas, so one still board serves many frames.
 * PrepareBoardCanvas has to run before the drawing for the sheet's sprites to appear; without the
 * sheet they are skipped. The selected-token panel is separate: DescribeSelection turns the token
 * into text and PaintSelectionPanel lays the text out.
 */
#include "client/ui/battle/boarddraw.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdio>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/base/sharedrandom.h"
#include "client/ui/battle/soundrender.h"
#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/qtext.h"

namespace Game {

// Index 0 is the row nearest the head, and Gap is the distance from a row to the next one further
// back. Mask and picture lie side by side on the sheet, so SpriteX is MaskX plus Size, as in 50 +
// 7 = 57.
const TTrailRow TrailRows[10] = {{50, 57, 7, 6}, {50, 57, 7, 6}, {64, 69, 5, 5}, {64, 69, 5, 5}, {64, 69, 5, 5},
                                 {74, 77, 3, 3}, {74, 77, 3, 3}, {74, 77, 3, 3}, {74, 77, 3, 4}, {74, 77, 3, 4}};

namespace {

QString BoardText(const TString& s) { return Platform::ToQString(s.c_str()); }

QFont BoardFont() { return Platform::MakeFont("MS Serif", -6); }
QFont PanelFont() { return Platform::MakeFont("MS Sans Serif", Platform::HeightFromPoints(8)); }

// Two crossing lines over a cell with a 2-pixel pen.
void Cross(QPainter& p, int c, int r, const QColor& colour) {
  // The diagonals span pixels 9 to 25 of the cell, the same 17-pixel square a hit marker takes.
  p.setPen(QPen(colour, 2));
  p.drawLine(c + 9, r + 9, c + 25, r + 25);
  p.drawLine(c + 9, r + 25, c + 25, r + 9);
  p.setPen(QPen(colour, 1));
}

int TextHeight(const QFont& font) { return QFontMetrics(font).height(); }

}  // namespace

TBackBuffer2::TBackBuffer2(int width, int height)
    : Bitmap(width, height, QImage::Format_RGB32), BoardRect(0, 0, width, height) {
  Bitmap.fill(Qt::black);
}

void TBackBuffer2::PrepareBoardCanvas() {
  // A null Sprites doubles as the "not loaded" state. A failed load leaves it null, so the next
  // call tries again, and the drawing code tests for null before using the sheet.
  if (Sprites.isNull()) {
    QImage sheet;
    if (Platform::LoadBitmapResource("Battle", sheet)) Sprites = sheet.convertToFormat(QImage::Format_RGB32);
  }
}

void TBackBuffer2::FillBoardBackground(const TBoardPictures& pictures) {
  const QImage* tile = pictures.StarBackground;
  // A null picture has width and height 0, which would keep the tiling loops below from advancing,
  // so it takes the black fill instead.
  if (tile != nullptr && !tile->isNull()) {
    for (int y = 0; y < Bitmap.height(); y += tile->height())
      for (int x = 0; x < Bitmap.width(); x += tile->width())
        Platform::BitBlt(Bitmap, x, y, tile->width(), tile->height(), *tile, 0, 0);
  } else {
    Bitmap.fill(Qt::black);
  }
}

void TBackBuffer2::CopyBoardTo(QImage& canvas) const {
  Platform::BitBlt(canvas, 0, 0, BoardRect.width(), BoardRect.height(), Bitmap, 0, 0);
}

// The low three bits of the battle id pick one of eight places, so a battle keeps its planet in
// the same spot on every redraw, which DrawToken relies on to restore the planet under a token.
// The margin is 17 pixels, hence 81 = 64 + 17. On a 490-pixel square board, battle 13 gives 13 & 7
// = 5: left = 490 - 122 - 64 = 304, top = 17.
QRect PlanetPlaceRect(uint32_t battleId, int w, int h) {
  int left = 17, top = 17;
  switch (battleId & 7) {
    case 0:
      break;
    case 1:
      top = h - 81;
      break;
    case 2:
      left = w - 81;
      break;
    case 3:
      left = w - 81;
      top = h - 81;
      break;
    case 4:
      left = w / 4;
      break;
    case 5:
      left = w - w / 4 - 64;
      break;
    case 6:
      left = w / 4;
      top = h - 81;
      break;
    default:
      left = w - w / 4 - 64;
      top = h - 81;
      break;
  }
  return QRect(left, top, 64, 64);
}

// Works from the head back towards the start, beginning 6 pixels behind the head, and stops at the
// first row larger than the distance left. For 20 travelled: 14 is stored, then 8, and the
// remaining 2 is less than the third row's size 5, so the result is {14, 8}. Below 13 travelled
// there is no trail; all ten rows need at least 49.
std::vector<int> TrailDistances(double travelled, bool tenthDrawn) {
  std::vector<int> out;
  double d = travelled - 6;
  for (int i = 0; i < 10; ++i) {
    if (TrailRows[i].Size > d) break;
    if (i == 9 && !tenthDrawn) break;
    out.push_back(static_cast<int>(d));
    d -= TrailRows[i].Gap;
  }
  return out;
}

// Counts whole cells only: a 128 x 64 strip at size 32 holds 4 * 2 = 8, and a leftover narrower
// than a cell is ignored.
int ListCount(const std::vector<QImage>* list, int size) {
  if (list == nullptr) return 0;
  int n = 0;
  for (const QImage& strip : *list) n += strip.width() / size * (strip.height() / size);
  return n;
}

// Numbers run on from strip to strip, row by row within each. With size 32, a 128 x 32 strip
// followed by a 64 x 64 one, n = 7 becomes 3 in the second strip: column 1, row 1. A strip too
// small for one cell has count 0 and is passed over before the division by columns. A number past
// the end gives a null image, which callers test for.
QImage ListImage(const std::vector<QImage>* list, int size, int n) {
  if (list == nullptr || n < 0) return QImage();
  for (const QImage& strip : *list) {
    const int columns = strip.width() / size, count = columns * (strip.height() / size);
    if (n < count) return strip.copy((n % columns) * size, (n / columns) * size, size, size);
    n -= count;
  }
  return QImage();
}

// Draws into the buffer's bitmap, within the grid lines of the token's cell. view.Play must be
// set, as it is dereferenced at once. With transparent false the square is first cleared to black
// and the planet's part restored, so the old picture does not show through; the star background is
// not repainted there.
void DrawToken(TBackBuffer2& buffer, const TBoardView& view, const TBBToken& token, bool transparent) {
  const TBattlePlayback& play = *view.Play;
  const TBattleHistory* history = play.History();
  const TDesignItem* design = history ? history->GetDesign(token.Owner, token.Design) : nullptr;
  const int c = token.Column() * BattleCell, r = token.Row() * BattleCell;
  const QRect square(c + 1, r + 1, 32, 32);
  QImage& bitmap = buffer.Bitmap;
  const std::vector<QImage>* list = (token.Flags & 0x0F) == 0 ? view.Pictures.Starbases : view.Pictures.Fleets;
  // The list is taken as four equal bands, one per race type, and Kind without its lowest bit
  // numbers the picture inside the band. With 128 images, race type 2 and Kind 10, the index is 2
  // * 32 + 5 = 69.
  const QImage picture =
      design == nullptr
          ? QImage()
          : ListImage(list, 32, design->RaceType * (ListCount(list, 32) / 4) + ((design->Kind >> 1) & 0x7F));
  // A design the record lacks, or one whose picture the lists do not hold
  // (a race type beyond the four picture bands): the sheet's own picture.
  if (picture.isNull()) {
    if (!buffer.Sprites.isNull())
      Platform::BitBlt(bitmap, square.left(), square.top(), 32, 32, buffer.Sprites, 0, 0,
                       transparent ? Platform::RasterOp::SrcPaint : Platform::RasterOp::SrcCopy);
  } else {
    QPainter p(&bitmap);
    if (!transparent) {
      p.fillRect(square, Qt::black);
      const QRect planet = PlanetPlaceRect(view.BattleId, bitmap.width(), bitmap.height());
      // A PlanetId of -1 means the battle has no planet. Only the part of the planet that overlaps
      // this square is redrawn.
      if (history && history->PlanetId != -1 && planet.intersects(square) && view.Pictures.PlanetSheet != nullptr) {
        const QImage& sheet = *view.Pictures.PlanetSheet;
        const int n = static_cast<int>(static_cast<uint32_t>(history->PlanetId) % 80), columns = sheet.width() / 64;
        if (columns > 0) {
          // The overlap is in board coordinates; the translation moves it to the same spot inside
          // the planet's 64-pixel cell of the sheet.
          const QRect part = planet.intersected(square);
          p.drawImage(part, sheet,
                      part.translated((n % columns) * 64 - planet.left(), (n / columns) * 64 - planet.top()));
        }
      }
    }
    p.drawImage(square.topLeft(), picture);
  }
  QPainter p(&bitmap);
  // The owner's emblem.
  if (history) {
    const TBHPlayer* owner = history->FindParticipant(token.Owner);
    const QImage emblem = owner ? ListImage(view.Pictures.Emblems, 8, owner->Emblem) : QImage();
    if (!emblem.isNull()) p.drawImage(c + 1, r + 26, emblem);
  }
  // A token that leaves the battle with nothing left to wait.
  if (token.Strategy == 0 && LeaveCounter(token) == 0) Cross(p, c, r, QColor(0, 128, 0));
  // Tokens and ships of the whole cell.
  int tokens = 0, ships = 0;
  // Counts the whole chain of the cell, not just the token drawn, because the other tokens of a
  // stack have no picture of their own on the board.
  if (play.Round())
    for (const TBBToken* t = play.Round()->Head(token.Column(), token.Row()); t != nullptr; t = t->Next) {
      ++tokens;
      ships += t->ShipCount();
    }
  const QFont font = BoardFont();
  p.setFont(font);
  p.setPen(Qt::white);
  const QFontMetrics metrics(font);
  // drawText takes the baseline, so the ascent is added to put the top of the text at r - 1.
  // Tokens stand at the left, ships end at c + 33 on the right; a count of 1 is not shown.
  if (tokens > 1) p.drawText(c, r - 1 + metrics.ascent(), QString::number(tokens));
  if (ships > 1) {
    const QString text = QString::number(ships);
    p.drawText(c + 33 - metrics.horizontalAdvance(text), r - 1 + metrics.ascent(), text);
  }
  // The damage bar.
  if (design != nullptr && token.ShipCount() > 0) {
    const int damage = TBattlePlayback::DamagePercent(token, design->Armor);
    if (damage > 0) {
      const int x = c + 31, top = r + metrics.height() + 1, bottom = r + 31;
      // The red part grows from the bottom by integer division. With a font height of 10 the bar
      // is 20 pixels long, and 25 percent damage makes its lowest 5 red.
      const int red = (bottom - top) * damage / 100;
      p.setPen(QPen(QColor(0, 255, 0), 2));
      p.drawLine(x, top, x, bottom - red);
      p.setPen(QPen(QColor(255, 0, 0), 2));
      p.drawLine(x, bottom - red, x, bottom);
    }
  }
}

// The order matters, as each layer covers the one before: background, planet, grid, tokens.
// Without a round the board stays empty of tokens.
void DrawBoard(TBackBuffer2& buffer, const TBoardView& view) {
  buffer.FillBoardBackground(view.Pictures);
  const TBattleHistory* history = view.Play->History();
  QImage& bitmap = buffer.Bitmap;
  if (history && history->PlanetId != -1 && view.Pictures.PlanetSheet && !view.Pictures.PlanetSheet->isNull()) {
    const QImage& sheet = *view.Pictures.PlanetSheet;
    // The unsigned conversion keeps the remainder within 0 to 79 for a negative id too. Id 205
    // gives 45, which on a sheet 640 pixels wide is column 5, row 4.
    const int n = static_cast<int>(static_cast<uint32_t>(history->PlanetId) % 80), columns = sheet.width() / 64;
    const QRect place = PlanetPlaceRect(view.BattleId, bitmap.width(), bitmap.height());
    if (columns > 0)
      Platform::BitBlt(bitmap, place.left(), place.top(), 64, 64, sheet, (n % columns) * 64, (n / columns) * 64);
  }
  {
    QPainter p(&bitmap);
    p.setPen(Platform::ToQColor(Platform::clBtnFace));
    // Lines run on the last pixel of each cell: 34, 69, 104 and so on.
    for (int y = BattleCell - 1; y < bitmap.height(); y += BattleCell) p.drawLine(0, y, bitmap.width() - 1, y);
    for (int x = BattleCell - 1; x < bitmap.width(); x += BattleCell) p.drawLine(x, 0, x, bitmap.height() - 1);
  }
  const TBattleRound* round = view.Play->Round();
  if (round == nullptr) return;
  for (int x = 0; x < BoardSide; ++x)
    for (int y = 0; y < BoardSide; ++y)
      if (const TBBToken* front = round->Head(x, y)) DrawToken(buffer, view, *front, true);
}

void DrawSelectionFrame(QImage& canvas, int column, int row) {
  QPainter p(&canvas);
  p.setPen(QColor(255, 255, 0));
  const int c = column * BattleCell, r = row * BattleCell;
  p.drawLine(c, r, c + 33, r);
  p.drawLine(c + 33, r, c + 33, r + 33);
  p.drawLine(c + 33, r + 33, c, r + 33);
  p.drawLine(c, r + 33, c, r);
}

// Expects DrawBoard to have filled the buffer, which is left unchanged here. With advance false
// the salvoes are neither moved nor drawn, and the answer is false; aim lines, markers and the
// selection are still drawn.
bool RenderFrame(TBackBuffer2& buffer, const TBoardView& view, QImage& canvas, bool advance) {
  TBattlePlayback& play = *view.Play;
  QImage frame = buffer.Bitmap.copy();
  bool inFlight = false;
  TBattleRound* round = play.Round();
  {
    QPainter p(&frame);
    // Aim lines of the beam shots.
    p.setPen(QColor(255, 0, 0));
    for (const auto& [shooter, record] : play.Attacks()) {
      // Records without a target, with a nonzero Fired, or aimed within the shooter's own cell get
      // no aim line.
      if (record.Target == nullptr || record.Fired != 0 || record.Target->Cell == shooter->Cell) continue;
      const int sc = shooter->Column(), sr = shooter->Row();
      const QPoint centre(record.Target->Column() * BattleCell + 17, record.Target->Row() * BattleCell + 17);
      p.drawLine(QPoint(sc * BattleCell + 8, sr * BattleCell + 8), centre);
      p.drawLine(QPoint(sc * BattleCell + 24, sr * BattleCell + 24), centre);
    }
  }
  const QImage& sheet = buffer.Sprites;
  const bool sprites = !sheet.isNull();
  // Salvoes.
  if (advance && !play.m_Shots.empty()) {
    for (const TShotHead& head : play.AdvanceShots()) {
      // Set before the sheet is tested, so the salvoes run their course and report being in flight
      // even when they cannot be drawn.
      inFlight = true;
      if (!sprites) continue;
      Platform::DrawSprite(frame, head.X - 4, head.Y - 4, sheet, QRect(32, 18, 9, 9), QRect(41, 18, 9, 9));
      std::vector<int> trail = TrailDistances(head.Travelled, true);
      // The tenth row comes and goes at random.
      if (trail.size() == 10 && (SharedRandom() % 51) % 2 == 1) trail.pop_back();
      for (size_t i = 0; i < trail.size(); ++i) {
        const TTrailRow& row = TrailRows[i];
        // Trail distances are measured from the start point along the flight direction, and half
        // the size centres the row. StartX 100, UnitX 0.6 and distance 14 give 108, less 3 for a
        // row of size 7: 105.
        const int x = static_cast<int>(head.StartX + trail[i] * head.UnitX) - row.Size / 2;
        const int y = static_cast<int>(head.StartY + trail[i] * head.UnitY) - row.Size / 2;
        Platform::DrawSprite(frame, x, y, sheet, QRect(row.MaskX, 18, row.Size, row.Size),
                             QRect(row.SpriteX, 18, row.Size, row.Size));
      }
    }
  }
  // Hit markers and destroyed crosses.
  if (round != nullptr) {
    QPainter p(&frame);
    for (int x = 0; x < BoardSide; ++x)
      for (int y = 0; y < BoardSide; ++y) {
        TBBToken* front = round->Head(x, y);
        uint8_t bits = 0;
        // Marks are gathered over the whole stack, so a hit on a token below the front one shows
        // as well. Nonzero bits also imply that front is not null, which the code below depends
        // on.
        for (TBBToken* t = front; t != nullptr; t = t->Next) bits |= t->StepMark;
        if (bits == 0) continue;
        const int c = x * BattleCell, r = y * BattleCell;
        // Judged by the front token alone: it must carry tkHit and have each of its values
        // truncate to 0, so 0.9 counts as nothing left.
        bool destroyed = (front->Flags & tkHit) != 0;
        for (float v : front->Values) destroyed = destroyed && TruncInt32(v) == 0;
        if (destroyed) {
          Cross(p, c, r, QColor(255, 0, 0));
          // Sounds only during playback, so a frame redrawn while paused stays silent.
          if (play.m_pSound != nullptr && play.m_bPlaying) play.m_pSound->Play(svBoom);
        }
        if (sprites) {
          // The painter has to let go of the frame before DrawSprite writes to it. Reopening
          // resets the pen, which is harmless because Cross sets its own.
          p.end();
          // One marker is shown per cell, the lowest bit winning: bits 3 shows the beam hit, not
          // the torpedo hit.
          const int spriteX = (bits & 1) ? 49 : (bits & 2) ? 66 : 83;
          Platform::DrawSprite(frame, c + 9, r + 9, sheet, QRect(32, 0, 17, 17), QRect(spriteX, 0, 17, 17));
          p.begin(&frame);
        }
      }
  }
  Platform::BitBlt(canvas, 0, 0, frame.width(), frame.height(), frame, 0, 0);
  // Drawn on the canvas only, so moving the selection leaves no trace in the board buffer.
  DrawSelectionFrame(canvas, play.m_iSelX, play.m_iSelY);
  return inFlight;
}

// Without a selected token or a record the result keeps HasToken false, which makes the panel
// blank. Rows for values at their neutral setting are left out.
TSelectionPanel DescribeSelection(const TBattlePlayback& play) {
  TSelectionPanel out;
  const TBBToken* t = play.m_pSelToken;
  const TBattleHistory* history = play.History();
  if (t == nullptr || history == nullptr) return out;
  out.HasToken = true;
  const TBattleTexts& texts = play.Texts;
  auto name = [history](const TBBToken& token) {
    const TBHPlayer* player = history->FindParticipant(token.Owner);
    const TDesignItem* design = history->GetDesign(token.Owner, token.Design);
    char line[256];
    std::snprintf(line, sizeof line, "%s - %s * %d", player ? player->Name.c_str() : "???",
                  design ? design->Name.c_str() : "???", static_cast<int>(token.ShipCount()));
    return TString(line);
  };
  auto label = [](const TString& text) { return TString((std::string(text.c_str()) + ":").c_str()); };
  // The value's type must match the format given, as snprintf does not convert it.
  auto format = [](const char* f, auto v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, f, v);
    return TString(buffer);
  };
  out.Header = name(*t);
  int32_t armour = 0;
  // The sum is truncated after each addition, not once at the end: 10.6 and then 5.6 give 10, then
  // 15, where the plain sum would give 16.
  for (float v : t->Values) armour = TruncInt32(armour + v);
  out.Rows.push_back({label(texts.ArmourLabel), format("%ddp", armour)});
  if (t->StackPoints != -1.0f)
    out.Rows.push_back({label(texts.ShieldLabel), format("%ddp", TruncInt32(t->StackPoints))});
  const TDesignItem* design = history->GetDesign(t->Owner, t->Design);
  if (t->ShipCount() > 0) {
    const int damage = TBattlePlayback::DamagePercent(*t, design ? design->Armor : 0);
    out.Rows.push_back({label(texts.sDamage), damage == 0 ? TechnologyLabels[tlNone] : format("%d%%", damage)});
  }
  if (t->Value1 > 0)
    out.Rows.push_back(
        {label(TechnologyLabels[tlBattleRate]), format("%d", static_cast<int32_t>(t->ShipCount() * t->Value1))});
  // A factor of 1 means no effect and gets no row; 0.9 is shown as 10%.
  if (t->Factor1 != 1.0f)
    out.Rows.push_back({label(TechnologyLabels[tlBDeflector]), format("%.0f%%", (1.0 - t->Factor1) * 100)});
  if (t->Factor2 != 1.0f)
    out.Rows.push_back({label(TechnologyLabels[tlJammer]), format("%.0f%%", (1.0 - t->Factor2) * 100)});
  // Speed is kept in quarters: a MoveClass of 5 reads 1.25.
  if (t->MoveClass != 0)
    out.Rows.push_back({label(TechnologyLabels[tlBattleSpeed]), format("%.2f", t->MoveClass * 0.25)});
  char moves[32];
  std::snprintf(moves, sizeof moves, "%d/%d", play.MovesLeft(*t),
                TBattlePlayback::MovesAllowed(t->MoveClass, play.Round() ? play.Round()->Number : 0));
  out.Rows.push_back({texts.sRmdMove, TString(moves)});
  out.Rows.push_back({label(texts.sTarget), TString()});
  const TBBToken* target = nullptr;
  // Tokens refer to their target by id, so the chains of the whole board are searched and the
  // first match is kept.
  if (play.Round())
    for (const TBBToken* head : play.Round()->Cells)
      for (const TBBToken* k = head; k != nullptr && target == nullptr; k = k->Next)
        if (k->Id == t->Target) target = k;
  // Strategies 0 and 1 show no target even when the id still matches a token on the board.
  out.TargetLine = target == nullptr || t->Strategy <= 1 ? TechnologyLabels[tlNone] : name(*target);
  out.Strategy = t->Strategy < lblBSStrategyCount ? lblBSStrategyF[t->Strategy] : TString();
  if (t->Strategy == 0) {
    char leave[128];
    std::snprintf(leave, sizeof leave, "%d %s", LeaveCounter(*t), texts.sEscMove.c_str());
    out.Leave = TString(leave);
  }
  return out;
}

// y is the top of the line. Text that fits in the panel font takes lineHeight; otherwise 7 points
// is tried and then 6, without measuring again, and the height of the font used is returned. The
// panel font is set again on the way out, while the pen is the caller's.
int DrawFittedLine(QPainter& p, int x, int y, int width, int lineHeight, const TString& text) {
  const QString line = BoardText(text);
  QFont font = PanelFont();
  p.setFont(font);
  if (QFontMetrics(font).horizontalAdvance(line) < width) {
    p.drawText(x, y + QFontMetrics(font).ascent(), line);
    return lineHeight;
  }
  font = Platform::MakeFont("MS Serif", Platform::HeightFromPoints(7));
  if (QFontMetrics(font).horizontalAdvance(line) >= width)
    font = Platform::MakeFont("MS Serif", Platform::HeightFromPoints(6));
  p.setFont(font);
  p.drawText(x, y + QFontMetrics(font).ascent(), line);
  const int height = QFontMetrics(font).height();
  p.setFont(PanelFont());
  return height;
}

void PaintSelectionPanel(QImage& panel, const TSelectionPanel& content) {
  // Filling comes before the test, so deselecting a token wipes the old text.
  panel.fill(Platform::ToQColor(Platform::clBtnFace));
  if (!content.HasToken) return;
  QPainter p(&panel);
  const QRect text = panel.rect().adjusted(1, 1, -1, -1);
  const QFont font = PanelFont();
  p.setFont(font);
  // Adds a tenth as line spacing: a height of 13 gives 14.
  const int line = static_cast<int>(TextHeight(font) * 1.1);
  const QColor navy = Platform::ToQColor(Platform::clNavy);
  int y = 0;
  p.setPen(navy);
  y += DrawFittedLine(p, text.left(), y, text.width(), line, content.Header);
  for (const auto& [label, value] : content.Rows) {
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(text.left(), y + QFontMetrics(font).ascent(), BoardText(label));
    p.setPen(navy);
    const QString v = BoardText(value);
    p.drawText(text.right() - QFontMetrics(font).horizontalAdvance(v), y + QFontMetrics(font).ascent(), v);
    y += line;
  }
  p.setPen(navy);
  y += DrawFittedLine(p, text.left(), y, text.width(), line, content.TargetLine);
  p.setFont(font);
  // y is not advanced after the strategy, because the leave text shares its line at the right
  // edge.
  p.drawText(text.left(), y + QFontMetrics(font).ascent(), BoardText(content.Strategy));
  if (content.Leave.Length() != 0) {
    p.setPen(Qt::black);
    const QString v = BoardText(content.Leave);
    p.drawText(text.right() - QFontMetrics(font).horizontalAdvance(v), y + QFontMetrics(font).ascent(), v);
  }
}

}  // namespace Game
