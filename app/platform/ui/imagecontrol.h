// An image control: a widget that shows a picture it owns and that the code
// draws into. The picture is made on first use at the control's size, so a
// panel can draw before the control was ever shown; clearing it makes the
// next use start on a fresh picture.
#pragma once
#include <QImage>
#include <QWidget>

#include "platform/gdi/colors.h"

namespace Platform {

class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* owner = nullptr);

  // The picture, made at the control's size (RGB32, white) when there is none.
  QImage& Picture();
  bool HasPicture() const { return !m_Picture.isNull(); }
  // Drops the picture.
  void ClearPicture();
  // Replaces the picture (a null image drops it).
  void SetPicture(const QImage& picture);
  // Pixels of this colour show what lies below the control (clNone: none).
  void SetTransparentColor(TColor color);
  TColor TransparentColor() const { return m_Transparent; }
  // Shows the picture scaled to the control rather than at its own size.
  void SetStretch(bool stretch);
  // The picture as it is shown: the transparent colour made transparent.
  QImage Shown() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_Picture;
  TColor m_Transparent = clNone;
  bool m_bStretch = false;
};

}  // namespace Platform
