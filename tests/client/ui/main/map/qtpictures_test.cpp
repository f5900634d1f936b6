/*
 * Tests how picture files become Qt images, both through the technology catalogue and directly
 * from disk. The fixture installs the Qt loader and points the global paths at the program folder,
 * so a catalogue load in a test body reaches real picture files. PictureImage then turns a loaded
 * picture into a QImage, and that call is also what makes a JPEG decode, so checks on the
 * undecoded state have to come before it.
 */
#include "client/ui/main/map/qtpictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/tech/technology.h"
#include "support/capturedreports.h"
#include "support/qtapp.h"
#include "support/technology.h"
#include "support/tempdir.h"

using namespace Game;

class QtPictures : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    InstallQtPictureLoader();
    RootPath = ORVANE_PROGRAM_DIR;
    LangPath = ORVANE_PROGRAM_DIR "/TEXT/ENG";
  }
  void TearDown() override {
    // The loader and both paths are globals that outlive the fixture, so they are cleared here to
    // keep later tests from picking them up.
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
    // The item's number is set to its category's icon count, which selects the last icon, the one
    // nearest the picture's far edge.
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
      // Right and bottom are treated as exclusive edges, so a cell may end exactly at the
      // picture's width or height.
      EXPECT_LE(cell.right, image->width());
      EXPECT_LE(cell.bottom, image->height());
    }
  }
  ASSERT_NE(PictureImage(catalogue.BoltPicture()), nullptr);
  EXPECT_NE(PictureImage(catalogue.MineFieldPicture(1)), nullptr);
}

TEST_F(QtPictures, AMissingFileIsReportedAndGivesNoPicture) {
  TestSupport::CapturedReports reports{Game::Program()};
  EXPECT_EQ(LoadPictureFile("/nonexistent/TECH00.JPG"), nullptr);
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Could not load resource: /nonexistent/TECH00.JPG"});
  EXPECT_EQ(PictureImage(nullptr), nullptr);
}

// A JPEG is measured when the catalogue loads it and decoded when a window
// first asks for its pixels; a BMP is decoded at once. A file damaged past its
// headers loads with its size and then draws nothing.
TEST_F(QtPictures, AJpegIsDecodedWhenItsPixelsAreFirstAskedFor) {
  TestSupport::TempDir dir;
  QImage source(96, 40, QImage::Format_RGB32);
  source.fill(qRgb(200, 40, 40));
  ASSERT_TRUE(source.save(QString::fromStdString(dir.File("A.JPG")), "JPG"));
  ASSERT_TRUE(source.save(QString::fromStdString(dir.File("B.BMP")), "BMP"));
  ASSERT_TRUE(source.save(QString::fromStdString(dir.File("C.JPG")), "JPG"));
  // Cut a few bytes into the scan, past every header.
  const std::string whole = TestSupport::ReadFileBytes(dir.File("C.JPG"));
  const size_t scan = whole.find("\xFF\xDA");
  ASSERT_LT(scan + 40, whole.size());
  // With the marker at offset 600, for example, bytes 0 to 629 stay: the size is still readable
  // but most of the pixel data is gone.
  ASSERT_TRUE(TestSupport::WriteFileBytes(dir.File("C.JPG"), whole.substr(0, scan + 30)));

  TestSupport::CapturedReports reports{Game::Program()};
  const std::unique_ptr<TPicture> jpeg = LoadPictureFile(dir.File("A.JPG").c_str());
  const std::unique_ptr<TPicture> bmp = LoadPictureFile(dir.File("B.BMP").c_str());
  const std::unique_ptr<TPicture> damaged = LoadPictureFile(dir.File("C.JPG").c_str());
  ASSERT_NE(jpeg, nullptr);
  ASSERT_NE(bmp, nullptr);
  ASSERT_NE(damaged, nullptr);
  EXPECT_TRUE(reports.All().empty());
  for (const TPicture* p : {jpeg.get(), bmp.get(), damaged.get()}) {
    EXPECT_EQ(p->Width(), 96);
    EXPECT_EQ(p->Height(), 40);
  }
  // The cast is to a reference, so a picture of another class throws and fails the test.
  EXPECT_TRUE(dynamic_cast<const TQtPicture&>(*jpeg).Pending());
  EXPECT_FALSE(dynamic_cast<const TQtPicture&>(*bmp).Pending());

  const QImage* pixels = PictureImage(jpeg.get());
  ASSERT_NE(pixels, nullptr);
  EXPECT_FALSE(dynamic_cast<const TQtPicture&>(*jpeg).Pending());
  EXPECT_EQ(pixels->size(), QSize(96, 40));
  // JPEG is lossy, so red may come back anywhere from 192 to 208.
  EXPECT_LE(std::abs(qRed(pixels->pixel(50, 20)) - 200), 8);
  EXPECT_EQ(PictureImage(jpeg.get()), pixels);  // decoded once
  // A failed decode still gives a pointer, to a null QImage, whereas a null picture gives nullptr;
  // callers need to check both.
  ASSERT_NE(PictureImage(damaged.get()), nullptr);
  EXPECT_TRUE(PictureImage(damaged.get())->isNull());
}
