/*
 * Builds and fills two summary panels, one for a battle and one for debris. The constructors
 * create the labels at provisional places, LoadTexts puts in the captions and shifts values to fit
 * their widths, and ShowObject writes the figures of the object given. The battle panel has two
 * states, with or without the table of ships, chosen anew at every ShowObject. Its button works
 * from the map's focus instead of the object last shown.
 */
#include "client/ui/main/panels/battlepanels.h"

#include <QFrame>
#include <QGroupBox>
#include <filesystem>

#include "client/foundation/text/labels.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/space/debris.h"
#include "client/ui/main/frame/battleviewerlink.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/panels/panelcommon.h"

namespace Game {

namespace {

// Right edges of the table's columns, shared by the values and their captions so that both line up
// whatever the text width.
constexpr int kColumnRight[4] = {130, 195, 260, 335};
constexpr int kRowTop[3] = {32, 48, 64};
constexpr int kValueWidth = 60;

// The column gives the right edge, so the label starts one value width before it: column 0 spans x
// 70 to 130.
QLabel* TableValue(QWidget* parent, const char* name, int row, int column) {
  QLabel* label = PanelLabel(parent, name, kColumnRight[column] - kValueWidth, kRowTop[row], kNavy);
  label->resize(kValueWidth, 15);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QString Number(int64_t n) { return QString::number(n); }

}  // namespace

// Derives the whole table from six counts: "other" is what own and enemy leave of a total, and
// unarmed is total minus armed. With 10 ships (4 own, 3 enemy) of which 6 armed (3 own, 2 enemy),
// the rows are 3 2 1 6, then 1 1 2 4, then 4 3 3 10.
TBattleTable MakeBattleTable(uint32_t ships, uint32_t own, uint32_t enemy, uint32_t armed, uint32_t ownArmed,
                             uint32_t enemyArmed) {
  // Widened to signed 64 bits before subtracting: in uint32_t, parts that exceed their total would
  // wrap to a huge number instead of going negative.
  const int64_t t = ships, s = own, e = enemy, at = armed, as = ownArmed, ae = enemyArmed;
  TBattleTable table;
  const int64_t rows[3][4] = {
      {as, ae, at - as - ae, at}, {s - as, e - ae, (t - s - e) - (at - as - ae), t - at}, {s, e, t - s - e, t}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) table.Cells[r][c] = rows[r][c];
  return table;
}

TBattlePanel::TBattlePanel(QWidget* panel) : TObjectPanel(panel) {
  sCoord = PanelLabel(panel, "pnSumBT_sCoord", 73, 2);
  vCoord = PanelLabel(panel, "pnSumBT_vCoord", 130, 2, kNavy);
  sShips = PanelLabel(panel, "pnSumBT_sShips", 73, 18);
  vShips = PanelLabel(panel, "pnSumBT_vShips", 130, 18, kNavy);
  sPlayers = PanelLabel(panel, "pnSumBT_sPlayers", 180, 18);
  vPlayers = PanelLabel(panel, "pnSumBT_vPlayers", 240, 18, kNavy);
  sRound = PanelLabel(panel, "pnSumBT_sRound", 1, 34);
  vRound = PanelLabel(panel, "pnSumBT_vRound", 60, 34, kNavy);
  bnView = new QPushButton(panel);
  bnView->setObjectName("pnSumBT_bnView");
  bnView->setGeometry(250, 30, 100, 24);
  // The connection has no context object, so it lasts as long as the button; this panel object
  // must live as long as clicks can arrive.
  QObject::connect(bnView, &QPushButton::clicked, [this] { bnViewClick(); });
  gbStat = new QGroupBox(panel);
  gbStat->setObjectName("pnSumBT_gbStat");
  gbStat->setGeometry(1, 56, 350, 82);
  // The column captions start at x 0 because LoadTexts sets their place once the text, and so the
  // width, is known.
  sSelf = PanelLabel(gbStat, "pnSumBT_sSelf", 0, 16);
  sEnemy = PanelLabel(gbStat, "pnSumBT_sEnemy", 0, 16);
  sOther = PanelLabel(gbStat, "pnSumBT_sOther", 0, 16);
  sTotalY = PanelLabel(gbStat, "pnSumBT_sTotalY", 0, 16);
  sArmed = PanelLabel(gbStat, "pnSumBT_sArmed", 8, kRowTop[0]);
  sUnarmed = PanelLabel(gbStat, "pnSumBT_sUnarmed", 8, kRowTop[1]);
  sTotalX = PanelLabel(gbStat, "pnSumBT_sTotalX", 8, kRowTop[2]);
  // One letter per table row, in the row order of MakeBattleTable; row 0, column 0 gets the name
  // "pnSumBT_vASelf".
  static const char* const kRows = "AUT";
  static const char* const kColumns[4] = {"Self", "Enemy", "Other", "Total"};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const std::string name = std::string("pnSumBT_v") + kRows[r] + kColumns[c];
      Values[r][c] = TableValue(gbStat, name.c_str(), r, c);
    }
}

void TBattlePanel::LoadTexts(Platform::TIniFile& texts) {
  auto read = [&](const char* key) { return ReadPanelText(texts, "pnSumBT", key); };
  SetLabelText(sCoord, ReadPanelText(texts, "pnCommand", "sCoord"));
  bnView->setText(read("bnView"));
  SetLabelText(sShips, read("sShips"));
  SetLabelText(sPlayers, read("sPlayers"));
  SetLabelText(sRound, read("sRound"));
  gbStat->setTitle(read("gbStat"));
  SetLabelText(sArmed, read("sArmed"));
  SetLabelText(sUnarmed, read("sUnarmed"));
  SetLabelText(sTotalX, read("Total"));
  QLabel* columns[4] = {sSelf, sEnemy, sOther, sTotalY};
  const QString columnTexts[4] = {read("sSelf"), read("sEnemy"), read("sOther"), read("Total")};
  for (int c = 0; c < 4; ++c) SetLabelTextRight(columns[c], columnTexts[c], kColumnRight[c]);
  // This must come before the players' caption is moved, since that move reads the new x of
  // vShips.
  for (QLabel* value : {vCoord, vShips, vRound, vPlayers}) {
    QLabel* caption = value == vCoord ? sCoord : value == vShips ? sShips : value == vRound ? sRound : sPlayers;
    PlaceAfter(value, caption);
  }
  // The players' count follows the ships' on their line.
  sPlayers->move(std::max(180, vShips->x() + 50), sPlayers->y());
  // Placed a second time because its caption has just moved. With vShips at x 150 the caption goes
  // to 200; with vShips at 120 it stays at 180.
  PlaceAfter(vPlayers, sPlayers);
}

// Null or an object of another type leaves the panel as it was, with the earlier texts still
// standing.
void TBattlePanel::ShowObject(TObject* object) {
  if (object == nullptr || object->Type() != otBattle) return;
  auto* battle = static_cast<TBattle*>(object);
  SetLabelText(vCoord, CoordinatesText(battle->Position));
  if (battle->Object.Flags & bfRounds) {
    // Shown again explicitly, as the battle before may have hidden them. Hiding the group box
    // takes the whole table with it.
    ShowAll({bnView, sRound, vRound, gbStat}, true);
    const TBattleSummary& s = battle->Summary;
    // The stored round counts from zero, so 0 is shown as 1; widening first keeps the addition
    // from overflowing.
    SetLabelText(vRound, Number(int64_t{s.LastRound} + 1));
    SetLabelText(vPlayers, Number(s.SideCount));
    SetLabelText(vShips, Number(s.ShipsTotal));
    // The summary keeps the armed counts in its three last fields.
    const TBattleTable table =
        MakeBattleTable(s.ShipsTotal, s.OwnShips, s.AlliedShips, s.LostTotal, s.OwnLost, s.AlliedLost);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) Values[r][c]->setText(Number(table.Cells[r][c]));
  } else {
    ShowAll({bnView, sRound, vRound, gbStat}, false);
    // Has to run before the summary is read below. In this branch the players' number comes from
    // AlliedShips, in the other from SideCount.
    battle->CountParticipants();
    SetLabelText(vShips, Number(battle->Summary.ShipsTotal));
    SetLabelText(vPlayers, Number(battle->Summary.AlliedShips));
  }
}

// Does nothing unless the map's focus is a battle, the viewer is not already visible and the
// battle's file exists.
void TBattlePanel::bnViewClick() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otBattle || BattleHost().ViewerVisible()) return;
  const uint32_t id = focus->Object.IdName;
  std::error_code error;
  // With the error code given, a failed file query does not throw but returns false, and so counts
  // as a missing file.
  if (!std::filesystem::exists(MakeBattleFileName(id).c_str(), error)) return;
  // Held until the function returns, so the mark covers the whole Open call.
  const TModalOpenMark modal;
  BattleViewerLink().Open(id);
}

TDebrisPanel::TDebrisPanel(QWidget* panel) : TObjectPanel(panel) {
  sCoord = PanelLabel(panel, "pnSumDR_sCoord", 73, 2);
  vCoord = PanelLabel(panel, "pnSumDR_vCoord", 130, 2, kNavy);
  gbContents = new QGroupBox(panel);
  gbContents->setObjectName("pnSumDR_gbContents");
  gbContents->setGeometry(1, 36, 200, 100);
  for (int i = 0; i < 3; ++i) {
    // Rows lie 16 pixels apart, at 18, 34 and 50, which leaves the dividing line at 66 and the
    // total at 72 below them.
    sMnr[i] = PanelLabel(gbContents, ("pnSumDR_sMnr" + std::to_string(i)).c_str(), 9, 18 + 16 * i);
    vMnr[i] = PanelLabel(gbContents, ("pnSumDR_vMnr" + std::to_string(i)).c_str(), 0, 18 + 16 * i, kNavy);
  }
  auto* bevel = new QFrame(gbContents);
  bevel->setObjectName("pnSumDR_Bevel0");
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(4, 66, 192, 2);
  vMass = PanelLabel(gbContents, "pnSumDR_vMass", 0, 72, kNavy);
}

void TDebrisPanel::LoadTexts(Platform::TIniFile& texts) {
  SetLabelText(sCoord, ReadPanelText(texts, "pnCommand", "sCoord"));
  gbContents->setTitle(ReadPanelText(texts, "pnSumDR", "gbContents"));
  for (int i = 0; i < 3; ++i) SetLabelText(sMnr[i], PanelText(lblMineralF[i]));
  PlaceAfter(vCoord, sCoord);
}

// Writes the three amounts and their sum, all ending at x 192 so the figures form one column.
// Amounts of 10, 20 and 5 give a total of "35.0kT". Null or another type changes nothing.
void TDebrisPanel::ShowObject(TObject* object) {
  if (object == nullptr || object->Type() != otDebris) return;
  const auto* debris = static_cast<const TDebris*>(object);
  SetLabelText(vCoord, CoordinatesText(debris->Position));
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    SetLabelTextRight(vMnr[i], QString::asprintf("%dkT", debris->Debris.Contents[i]), 192);
    sum += debris->Debris.Contents[i];
  }
  SetLabelTextRight(vMass, QString::asprintf("%.1fkT", sum), 192);
}

}  // namespace Game
