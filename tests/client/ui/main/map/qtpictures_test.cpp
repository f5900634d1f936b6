#include "client/ui/main/map/qtpictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/tech/technology.h"
#include "support/capturedreports.h"
#include "support/qtapp.h"
#include "support/technology.h"

using namespace Game;

class QtPictures : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    InstallQtPictureLoader();
    RootPath = ORVANE_PROGRAM_DIR;
    LangPath = ORVANE_PROGRAM_DIR "/TEXT/ENG";
  }
  void TearDown() override {
    SetPictureLoader(nullptr);
    RootPath = "";
    LangPath = "";
  }
};

// The shipped pictures and the catalogue's icon rule must agree: every
// category's last icon of every picture style lies inside its picture.
TEST_F(QtPictures, TheCatalogueLoadsTheShippedPicturesAndEveryIconCellLiesInside) {
  std::vector<TestSupport::TechItem> items;
  for (uint8_t c = 0; c < 18; ++c) {
    TestSupport::TechItem item;
    item.category = c;
    item.number = CategoryIconCount[c];
    item.own = TestSupport::PatternRecord(c, 1);
    items.push_back(item);
  }
  const std::vector<uint8_t> section = TestSupport::TechSection(items);
  TTechnology catalogue;
  TByteReader in(section);
  ASSERT_TRUE(catalogue.Load(in));
  EXPECT_FALSE(catalogue.PictureFailed());
  for (uint8_t c = 0; c < 18; ++c) {
    SCOPED_TRACE(static_cast<int>(c));
    const QImage* image = PictureImage(catalogue.CategoryPicture(c));
    ASSERT_NE(image, nullptr);
    for (uint32_t style = 0; style < 4; ++style) {
      TRect cell{};
      ASSERT_TRUE(catalogue.IconCell(*catalogue.Item(c, 0), style, cell));
      EXPECT_LE(cell.right, image->width());
      EXPECT_LE(cell.bottom, image->height());
    }
  }
  ASSERT_NE(PictureImage(catalogue.BoltPicture()), nullptr);
  EXPECT_NE(PictureImage(catalogue.MineFieldPicture(1)), nullptr);
}

TEST_F(QtPictures, AMissingFileIsReportedAndGivesNoPicture) {
  TestSupport::CapturedReports reports;
  EXPECT_EQ(LoadPictureFile("/nonexistent/TECH00.JPG"), nullptr);
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Could not load resource: /nonexistent/TECH00.JPG"});
  EXPECT_EQ(PictureImage(nullptr), nullptr);
}
