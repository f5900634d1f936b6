// The neighbours page of the main window's command area (pnCmdNG on the
// neighbours action tab): every object at the star map's focus point as a
// scrollable icon grid over the star background (neighbourgrid.h). The frame
// drives it through its page hooks: the reset creates the grid, the free hook
// destroys it, the resize hook fits the paint box to the panel, the show hook
// reloads the objects, the size hook and the focus hook follow the model.
#pragma once
#include <QObject>
#include <memory>

#include "client/ui/commands/planet/neighbourgrid.h"
#include "client/ui/main/frame/commandframe.h"

namespace Game {

class TMainServices;

class TNeighboursPage : public QObject, public TCommandPage, public TNeighbourActions {
  Q_OBJECT

 public:
  explicit TNeighboursPage(TMainServices& main);
  ~TNeighboursPage() override;

  void Init() override { pnCmdNG_Init(); }
  void Free() override { pnCmdNG_Free(); }
  void Resize() override { pnCmdNG_Resize(); }
  void Show() override { pnCmdNG_Reload(); }
  void Reload() override { pnCmdNG_Reload(); }
  void UpdateSizes() override { pnCmdNG_UpdateSizes(); }
  void FocusChanged() override { pnCmdNG_FocusChanged(); }

  void pnCmdNG_Init();
  void pnCmdNG_Free();
  void pnCmdNG_Resize();
  void pnCmdNG_Reload();
  void pnCmdNG_UpdateSizes();
  void pnCmdNG_FocusChanged();
  void ScrollBarAction(bool horizontal, int action);

  // What a click asks of the main window.
  void FocusMapObject(TObject* object) override;
  void SelectOwnObject(TObject* object) override;
  void ShowStarbaseSummary(bool starbase) override;
  void DesignPreview(uint8_t player, uint8_t design, const QPoint& screen) override;
  void RaceHint(TObject* object, const QPoint& screen) override;

  TDrawBuffer* Buffer() const { return m_Buffer.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TNeighbourPictures Pictures() const;

  TMainServices& m_Main;
  QWidget* m_Image;
  QWidget* m_Panel;
  std::unique_ptr<TDrawBuffer> m_Buffer;
};

}  // namespace Game
