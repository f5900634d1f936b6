// The ship-line painter of the fleet pages' ship lists, rendered offscreen: a
// damaged group's dark red bar spans its damage share of the line, an
// undamaged line has none, and the count sits at the right end with the name
// cut before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>

#include "client/ui/commands/fleet/shipline.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

class ShipLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TestSupport::EnsureQtApplication(); }
};

bool DarkRed(QRgb c) { return qRed(c) == 0x80 && qGreen(c) == 0 && qBlue(c) == 0; }

TEST_F(ShipLine, DamageBarAndCountOfEachLine) {
  QListWidget list;
  list.setFrameShape(QFrame::NoFrame);
  list.setItemDelegate(new TShipLineDelegate(&list, 16));
  list.resize(200, 80);
  const struct {
    const char* name;
    int count, damage;  // damage -1: the line carries no damage (the split page's lines)
  } lines[] = {{"Hauler", 7, 50}, {"A design with a name far too long for the line", 12345, -1}, {"Scout", 1, 0}};
  for (const auto& l : lines) {
    auto* item = new QListWidgetItem(l.name);
    item->setData(ShipLineCountRole, l.count);
    if (l.damage >= 0) item->setData(ShipLineDamageRole, l.damage);
    list.addItem(item);
  }
  list.show();
  const QImage image = list.viewport()->grab().toImage();
  const int width = list.viewport()->width();
  for (int i = 0; i < 3; ++i) {
    const QRect line = list.visualItemRect(list.item(i));
    ASSERT_EQ(line.height(), 16);
    const int bottom = line.bottom();  // below the text
    const int bar = lines[i].damage > 0 ? width * lines[i].damage / 100 : 0;
    for (int x = 0; x < width; ++x) ASSERT_EQ(DarkRed(image.pixel(x, bottom)), x < bar) << "line " << i << " x " << x;
    // The count's digits reach to 3 pixels of the right edge; the name stops before them.
    int rightmostInk = -1;
    for (int x = width - 1; x >= 0 && rightmostInk < 0; --x)
      for (int y = line.top(); y < bottom; ++y)
        if (qGray(image.pixel(x, y)) < 128 && !DarkRed(image.pixel(x, y))) rightmostInk = x;
    EXPECT_GE(rightmostInk, width - 3 - 8) << "line " << i;
    EXPECT_LT(rightmostInk, width - 3) << "line " << i;
  }
}

}  // namespace
