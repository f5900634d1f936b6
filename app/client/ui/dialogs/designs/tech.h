// The technology browser: for any player the client knows, the technologies
// that player owns (for other players what the client has seen of them) as a
// tree, and the full information of the selected one. A right click on the
// picture or name of a hull opens the design preview of that bare hull. The
// window follows the technology and player notifications while it is open.
//
// Created hidden at start and kept until the program ends; shown modally from
// the main menu.
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>

#include "client/ui/main/frame/noticerouter.h"

class QComboBox;
class QTreeWidget;

namespace Platform {
class TImage;
}

namespace Game {

class TPlayer;

class TFTechnology : public QWidget {
  Q_OBJECT

 public:
  explicit TFTechnology(QWidget* owner = nullptr);

  QString m_sCaption;
  QComboBox* cbRace;
  QTreeWidget* trTech;
  QWidget* pnComponent;
  Platform::TImage* imgNoItem;

  // The player chosen in the list (below 255), else the own player's number.
  uint8_t SelectedPlayer() const;
  void FillRaceList();
  void ShowPlayer(const TPlayer* player);
  void ShowTechnology();
  void FormShow();
  // Right button on the picture or the name: the preview of a hull.
  void HullPreview(QPoint global);
  bool OnNotify(uint8_t kind, uint8_t subKind, intptr_t value);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The notices it handles, with the main window's services while they exist.
  TNoticeSubscriptions m_Notices;
  // The player number of the combo's selected entry; 255 when none.
  uint8_t ChosenNumber() const;
  bool m_TreeFilling = false;
};

}  // namespace Game
