// A label's own text colour reads on the face it stands on, whatever the skin
// makes of the faces: the panels' yellow and green on light blue are darkened,
// and a face that turns dark lightens them again.
#include "platform/ui/readableink.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "platform/gdi/colors.h"
#include "support/qtapp.h"

namespace {

class ReadableInk : public TestSupport::QtAppTest {};

TEST_F(ReadableInk, ATextColourReadsOnItsFaceAndFollowsTheFace) {
  QWidget face;
  QPalette lightBlue = face.palette();
  lightBlue.setColor(QPalette::Window, QColor(0x77, 0xAB, 0xCA));
  face.setPalette(lightBlue);
  QLabel label("Liberium", &face);
  const auto ink = [&label] { return label.palette().color(QPalette::WindowText); };
  const auto ratio = [&] { return Platform::ContrastRatio(ink(), face.palette().color(QPalette::Window)); };
  for (const QColor& colour : {QColor(0xFF, 0xFF, 0), QColor(0, 0x80, 0), QColor(0x80, 0x64, 0)}) {
    Platform::SetReadableTextColour(&label, colour);
    EXPECT_GE(ratio(), Platform::kReadableContrast) << colour.name().toStdString();
  }
  // Navy reads there as it is.
  Platform::SetReadableTextColour(&label, QColor(0, 0, 0x80));
  EXPECT_EQ(ink(), QColor(0, 0, 0x80));
  // A dark face: the navy turns lighter until it reads.
  QPalette dark = face.palette();
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x30));
  face.setPalette(dark);
  EXPECT_GE(ratio(), Platform::kReadableContrast);
  EXPECT_NE(ink(), QColor(0, 0, 0x80));
}

}  // namespace
