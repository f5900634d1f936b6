/*
 * Exercises map markers from the packed bytes of their shapes up to the world that holds them:
 * commands out, messages in, hit tests, saving, filtering and table rows. Expected bytes are
 * spelled out with Message and compared with what was packed or sent, so a field that changes its
 * width or place makes a test fail. A locally drawn marker gets its number on the first send and
 * is then found by type, owner and number. Incoming messages are applied through Send, and the
 * rejected ones are followed by checks that the marker kept its state.
 */
#include <gtest/gtest.h>

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/space/marker.h"
#include "spacefixture.h"

namespace SpaceTest {
namespace {

// Pack writes the shape's type code first, so these bytes are a whole record; Unpack, tested
// further down, starts after that code.
std::vector<uint8_t> Packed(const TMarkerType& shape) {
  TByteWriter out;
  shape.Pack(out);
  return out.Take();
}

TEST_F(Space, ShapeRecordsHaveTheirSizesAndDefaults) {
  // 5 is the first code past the last shape and 255 the largest a byte holds; both give null,
  // which callers have to expect.
  EXPECT_EQ(CreateMarkerShape(5), nullptr);
  EXPECT_EQ(CreateMarkerShape(255), nullptr);
  // Indexed by shape code. Entry 0 is a filler, since a point's record ends with its text and
  // carries no style.
  const uint16_t styles[5] = {0, 0x0901, 0x0101, 0x0101, 0x0101};
  for (uint8_t code = 0; code <= 4; ++code) {
    std::unique_ptr<TMarkerType> shape(CreateMarkerShape(code));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Type(), code);
    EXPECT_EQ(shape->ImageStyle, 32);
    EXPECT_EQ(shape->Colors, 0x1111);
    auto bytes = Packed(*shape);
    if (code > 0) {
      // The text is still empty, so the style follows one byte of type, one of image style, two of
      // colours and the NUL: offset 5.
      EXPECT_EQ(GetLE16(bytes.data() + 5), styles[code]) << int(code);
    }
  }
  TMarkerPoint point;
  point.Text = "Base";
  EXPECT_EQ(Packed(point), Message().U8(0).U8(32).U16(0x1111).Text("Base").Take());
  TMarkerLine line;
  line.Text = "Base";
  line.EndPoint() = {-3, 4};
  EXPECT_EQ(Packed(line), Message().U8(1).U8(32).U16(0x1111).Text("Base").U16(0x0901).I32(-3).I32(4).Take());
  TMarkerMultiLine poly;
  poly.Text = "Base";
  // Insertion counts from 0. Index 0 fills the empty list, 9 is cut back to the end, and 1 puts
  // (3,4) between the two, which gives the order expected below.
  poly.InsertPoint({1, 2}, 0);
  poly.InsertPoint({5, 6}, 9);  // past the end: appended
  poly.InsertPoint({3, 4}, 1);
  EXPECT_EQ(Packed(poly), Message()
                              .U8(2)
                              .U8(32)
                              .U16(0x1111)
                              .Text("Base")
                              .U16(0x0101)
                              .U8(3)
                              .Position(1, 2)
                              .Position(3, 4)
                              .Position(5, 6)
                              .Take());
  // The difference to a point is two bytes of style, one of vertex count and three vertices of 8
  // bytes each.
  EXPECT_EQ(Packed(poly).size(), Packed(point).size() + 2 + 1 + 24);
  EXPECT_EQ(Packed(line).size(), Packed(point).size() + 10);
  // Deletion counts from 1, as the hit test does, where 0 is the marker's own position. So 0 and 4
  // are both ignored with three vertices present, and 1 removes the first.
  poly.DeletePoint(0);
  poly.DeletePoint(4);
  EXPECT_EQ(poly.PointCount(), 3);
  poly.DeletePoint(1);
  EXPECT_EQ(poly.Points.front(), (TPoint{3, 4}));

  // Equality: the text, and the class.
  TMarkerRectangle rect;
  rect.Text = "Base";
  rect.Radius() = {-3, 4};
  rect.Style = line.Style;
  // Text, style and the pair of coordinates all agree, so only the class can make the two differ.
  EXPECT_FALSE(rect.IsEqual(line));
  std::unique_ptr<TMarkerType> copy(line.Clone());
  EXPECT_TRUE(copy->IsEqual(line));
  copy->Text = "Other";
  EXPECT_FALSE(copy->IsEqual(line));
}

TEST_F(Space, ShapeUnpackChecksTextAndVertexCounts) {
  TMarkerLine line;
  line.Text = "keep";
  line.EndPoint() = {7, 8};
  // No NUL within 512 bytes: nothing changes.
  auto noNul = Message().U8(1).U16(0x2222).Raw(std::string(600, 'x')).Take();
  TByteReader a(noNul.data(), noNul.size());
  EXPECT_FALSE(line.Unpack(a));
  EXPECT_STREQ(line.Text.c_str(), "keep");
  // The colours stand before the text in the record, so they may be stored only once the text has
  // been accepted.
  EXPECT_EQ(line.Colors, 0x1111);
  // A text of 511 characters and its NUL fits.
  auto fits = Message().U8(1).U16(0x2222).Text(std::string(511, 'y')).U16(7).I32(1).I32(2).Take();
  TByteReader b(fits.data(), fits.size());
  EXPECT_TRUE(line.Unpack(b));
  EXPECT_EQ(line.Text.Length(), 511u);
  // A vertex count beyond the bytes that remain.
  TMarkerMultiLine poly;
  auto shortPoints = Message().U8(1).U16(0x2222).Text("t").U16(1).U8(200).Position(1, 1).Take();
  TByteReader c(shortPoints.data(), shortPoints.size());
  // 200 vertices would need 1600 bytes and only 8 follow. The count has to be checked against the
  // remainder before vertices are added, so the list stays empty.
  EXPECT_FALSE(poly.Unpack(c));
  EXPECT_EQ(poly.PointCount(), 0);
}

TEST_F(Space, MarkerCommandsHaveTheirBytes) {
  auto* marker = new TMarker(mtPoint);
  marker->Object.IdOwner = 1;
  marker->Position = {1500, 2500};
  marker->Shape->Text = "M";
  ASSERT_TRUE(marker->AddNew());
  m_Game.World.EditedMarker = marker;
  // Numbers are handed out from this counter, so the next marker saved becomes 42.
  DefaultWorldPlayers().LastMarker = 41;

  // Logged out: numbered, kept pending, nothing sent; a second save sends nothing either.
  ASSERT_TRUE(marker->SendToServer());
  EXPECT_EQ(marker->Object.IdName, 42u);
  EXPECT_EQ(DefaultWorldPlayers().LastMarker, 42u);
  EXPECT_EQ(marker->State, msNew | msSendPending);
  EXPECT_EQ(marker->LastUpdate, 1000u);
  ASSERT_TRUE(marker->SendToServer());
  // A repeated save must keep the number already given and not draw 43.
  EXPECT_EQ(marker->Object.IdName, 42u);
  EXPECT_TRUE(commands.blocks.empty());
  EXPECT_EQ(Find<TMarker>(otMarker, 1, 42), marker);  // re-indexed under its number

  // Logged in: the pending marker goes out once.
  host.loggedIn = true;
  db->SendPendingMarkers();
  db->SendPendingMarkers();
  const auto shape = Message().U8(0).U8(32).U16(0x1111).Text("M").Take();
  ASSERT_EQ(commands.blocks.size(), 1u);
  // A new marker goes out under its bare number, followed by position and shape; once confirmed,
  // it is addressed by its full key.
  EXPECT_EQ(commands.blocks[0], Message().U8(1).U8(0x0C).U32(42).Position(1500, 2500).Bytes(shape).Take());
  EXPECT_FALSE(marker->SendToServer());  // sent, not yet confirmed

  // Confirmed: edits go out with the key, as often as asked.
  marker->State = 0;
  commands.blocks.clear();
  ASSERT_TRUE(marker->SendToServer());
  ASSERT_TRUE(marker->SendToServer());
  // The third field is the sector: 21 fits position (1500, 2500) on a grid of 1000-unit sectors,
  // ten to a row, as 2 x 10 + 1.
  const auto key = Message().Key(otMarker, 1, 21, 42).Take();
  ASSERT_EQ(commands.blocks.size(), 2u);
  EXPECT_EQ(commands.blocks[1], Message().U8(4).Bytes(key).U8(0x1B).Position(1500, 2500).Bytes(shape).Take());

  commands.blocks.clear();
  const uint8_t players[] = {3, 2};
  ASSERT_TRUE(marker->SendToPlayers(players, 2));
  ASSERT_TRUE(marker->SendDelete());
  ASSERT_EQ(commands.blocks.size(), 2u);
  // The player list is sent as a count and then the numbers in the caller's order, unsorted.
  EXPECT_EQ(commands.blocks[0], Message().U8(4).Bytes(key).U8(0x1C).U8(2).U8(3).U8(2).Take());
  EXPECT_EQ(commands.blocks[1], Message().U8(1).U8(0x0D).Bytes(key).Take());
  // When the command is refused, the call reports false and no block is added to the two already
  // there.
  commands.Allow(false);
  EXPECT_FALSE(marker->SendDelete());
  EXPECT_EQ(commands.blocks.size(), 2u);
}

TEST_F(Space, MarkerMessagesBySubCode) {
  const auto line = Message().U8(1).U8(3).U16(0x1234).Text("Hi").U16(0x0901).Position(10, 20).Take();
  // 1: placed, confirmed, counters raised.
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 77).U8(1).Position(3500, 3600).U8(2).Bytes(line).Take()));
  auto* marker = Find<TMarker>(otMarker, 1, 77);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Lookers, 2);
  EXPECT_EQ(marker->Shape->Type(), mtLine);
  EXPECT_EQ(marker->LastUpdate, 1000u);
  EXPECT_EQ(DefaultWorldPlayers().MaxMarker, 77u);
  EXPECT_EQ(DefaultWorldPlayers().LastMarker, 77u);
  // The same code: the shape object stays and takes the new data.
  TMarkerType* shape = marker->Shape.get();
  const auto line2 = Message().U8(1).U8(3).U16(0x1234).Text("Hey").U16(0x0901).Position(1, 2).Take();
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 77).U8(1).Position(3500, 3600).U8(2).Bytes(line2).Take()));
  EXPECT_EQ(marker->Shape.get(), shape);
  EXPECT_STREQ(marker->Shape->Text.c_str(), "Hey");
  // An unknown shape code fails and changes nothing.
  ASSERT_FALSE(
      Send(Message().Key(otMarker, 1, 0, 77).U8(1).Position(100, 100).U8(2).U8(5).U8(1).U16(1).Text("x").Take()));
  // The position precedes the shape in the message, so it must not be applied until the shape code
  // is known to be valid.
  EXPECT_EQ(marker->Position, (TPoint{3500, 3600}));
  EXPECT_EQ(marker->Shape.get(), shape);
  // 2: only the lookers.
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 77).U8(2).U8(9).Take()));
  EXPECT_EQ(marker->Lookers, 9);
  // 0x34: an event, the marker unchanged.
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 77).U8(0x34).Key(otFleet, 4, 0, 123).U8(1).Take()));
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].head.Template, 103);
  EXPECT_EQ(events.events[0].text, "Fleet 123 of Enemy #4 (Orcs) transferred");
  // The event carries the marker's own position, so it points to the marker and not to the fleet
  // named in the text.
  EXPECT_EQ(events.events[0].head.X, 3500);
  // 3: a foreign marker is placed and announced once.
  const auto point = Message().U8(0).U8(1).U16(0x1111).Text("Look").Take();
  ASSERT_TRUE(Send(Message().Key(otMarker, 3, 0, 5).U8(3).Position(200, 300).Bytes(point).Take()));
  // The marker is known by now, so this message raises no second event although the position
  // differs.
  ASSERT_TRUE(Send(Message().Key(otMarker, 3, 0, 5).U8(3).Position(250, 300).Bytes(point).Take()));
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[1].head.Template, 111);
  EXPECT_EQ(events.events[1].text, "Marker of Neutral #3 (Dwarves) #5");
  EXPECT_EQ(events.events[1].head.ObjectFlag, 1);
  // The object number is the little-endian value in bytes 4 to 7 of the key.
  EXPECT_EQ(GetLE32(events.events[1].head.Key + 4), 5u);
  // 2 for a marker drawn locally and not yet sent, and an unknown sub-code, fail.
  auto* local = new TMarker(mtPoint);
  local->Object.IdOwner = 1;
  local->Position = {5000, 5000};
  ASSERT_TRUE(local->AddNew());
  local->Object.IdName = 0;
  // TM is called directly because a marker numbered 0 cannot be addressed by a key here. The
  // message is a temporary that lives until the end of the full expression, so its bytes must be
  // read within this one statement.
  EXPECT_FALSE(local->TM(*std::make_unique<TByteReader>(Message().U8(2).U8(1).View().data(), 2), {}));
  EXPECT_FALSE(Send(Message().Key(otMarker, 1, 0, 77).U8(6).Take()));
  // 4 and 5: out of the world.
  ASSERT_TRUE(Send(Message().Key(otMarker, 3, 0, 5).U8(5).Take()));
  EXPECT_EQ(Find<TMarker>(otMarker, 3, 5), nullptr);
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 77).U8(4).Take()));
  EXPECT_EQ(Find<TMarker>(otMarker, 1, 77), nullptr);
  // A removed marker moves to the deleted list and is not freed at once, which keeps the pointer
  // taken at the start of the test usable. The count of 2 is the foreign marker and this one.
  EXPECT_TRUE(deleted->Holds(marker));
  EXPECT_EQ(deleted->Count(), 2u);
}

TEST_F(Space, FullInfoDiscardsUnsavedEditsOfTheEditedMarker) {
  const auto point = Message().U8(0).U8(1).U16(0x1111).Text("Server").Take();
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 8).U8(1).Position(4000, 4000).U8(0).Bytes(point).Take()));
  auto* marker = Find<TMarker>(otMarker, 1, 8);
  m_Game.World.EditedMarker = marker;
  // The copy is the state that edits are compared with. The world holds it by plain pointer, and
  // the test frees whatever copy is there at the end.
  m_Game.World.EditedMarkerCopy = marker->Clone();
  marker->MoveTo({4100, 4100});
  marker->Shape->Text = "Mine";
  EXPECT_FALSE(marker->IsUnchangedFrom(*Game::World().EditedMarkerCopy));
  EXPECT_EQ(marker->State & msModified, msModified);
  const auto update = Message().U8(0).U8(1).U16(0x1111).Text("Update").Take();
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 8).U8(1).Position(4000, 4200).U8(0).Bytes(update).Take()));
  // The update reaches a marker with unsaved edits, so the host must be told exactly once that
  // editing was cancelled.
  EXPECT_EQ(host.cancelled, 1);
  EXPECT_STREQ(marker->Shape->Text.c_str(), "Update");
  EXPECT_EQ(marker->Position, (TPoint{4000, 4200}));
  ASSERT_NE(Game::World().EditedMarkerCopy, nullptr);
  // The copy has to follow the server's data too; with the old one, the marker would count as
  // edited although nobody had touched it since.
  EXPECT_EQ(Game::World().EditedMarkerCopy->Position, (TPoint{4000, 4200}));
  EXPECT_TRUE(marker->IsUnchangedFrom(*Game::World().EditedMarkerCopy));
  delete m_Game.World.EditedMarkerCopy;
}

// Candidates are numbered from 0, the position, followed by corners or vertices from 1. The
// nearest one within reach wins, and a later one replaces it only when it is strictly nearer.
TEST_F(Space, MarkerPointHitTestKeepsTheLowerIndexOnTies) {
  TMarker marker(mtRectangle);
  marker.Position = {1000, 1000};
  // The cast holds because the marker was constructed with mtRectangle, which fixes the class of
  // its shape.
  static_cast<TMarkerRectangle&>(*marker.Shape).Radius() = {10, 0};
  // Corners 1 (990,1000) and 2 (1010,1000), 4 (990,1000) and 3 (1010,1000).
  EXPECT_EQ(marker.HitTestPoint({1000, 1000}, 1.0), 0);
  EXPECT_EQ(marker.HitTestPoint({994, 1000}, 1.0), 1);    // 0 is 6 away, 1 and 4 are 4 away
  EXPECT_EQ(marker.HitTestPoint({1006, 1003}, 1.0), 2);   // 2 and 3 tie
  EXPECT_EQ(marker.HitTestPoint({1021, 1000}, 1.0), -1);  // beyond 10 of every point
  // The limit is inclusive: 1020 is exactly 10 from the corner at 1010, while 1021 above is 11
  // away.
  EXPECT_EQ(marker.HitTestPoint({1020, 1000}, 1.0), 2);
  EXPECT_EQ(marker.HitTestPoint({1030, 1000}, 0.5), 2);  // at half scale the square doubles
  // The reach is 10 divided by the scale, so 20 units here; 1031 lies 21 from the corner.
  EXPECT_EQ(marker.HitTestPoint({1031, 1000}, 0.5), -1);
  TMarker poly(mtMultiLine);
  poly.Position = {0, 0};
  static_cast<TMarkerMultiLine&>(*poly.Shape).Points = {{100, 0}, {200, 0}};
  // Index 2 is the second vertex, at (200,0), which is 1 away in x and 5 in y.
  EXPECT_EQ(poly.HitTestPoint({199, 5}, 1.0), 2);
}

// The half extents are the server's: at their limit the corners lie far off
// the map, and the position itself is still found.
TEST_F(Space, MarkerHitTestWithTheLargestHalfExtents) {
  // The smallest value is written as a subtraction because 2147483648 does not fit an int literal.
  for (const TPoint& extents : {TPoint{2147483647, 2147483647}, TPoint{-2147483647 - 1, -2147483647 - 1}}) {
    TMarker marker(mtRectangle);
    marker.Position = {1000, 1000};
    static_cast<TMarkerRectangle&>(*marker.Shape).Radius() = extents;
    EXPECT_EQ(marker.HitTestPoint({1000, 1000}, 1.0), 0) << extents.x;
    // The corner lies at 1000 + 2147483647, beyond 32 bits, so the sum needs a wider type. Worked
    // out in full it is 1000 units from the probe, or 1001 for the negative extents, and neither
    // is within reach.
    EXPECT_EQ(marker.HitTestPoint({2147483647, 2147483647}, 1.0), -1) << extents.x;
  }
}

TEST_F(Space, MarkersSurviveTheDatabaseAndUnsentOnesAreLeftOut) {
  const auto poly =
      Message().U8(2).U8(4).U16(0x4321).Text("Route").U16(0x0101).U8(2).Position(1, 2).Position(3, 4).Take();
  ASSERT_TRUE(Send(Message().Key(otMarker, 1, 0, 3).U8(1).Position(6000, 6000).U8(1).Bytes(poly).Take()));
  auto* unsent = new TMarker(mtPoint);
  unsent->Object.IdOwner = 1;
  unsent->Position = {6000, 6100};
  // Added but not sent, so it has no number. It lies in the same sector as the numbered marker,
  // which lets the count below show that it was skipped.
  ASSERT_TRUE(unsent->AddNew());
  TByteWriter out;
  ASSERT_TRUE(db->Save(out));
  TByteReader probe(out.Span());
  // The 66 empty sectors before this one take 32 bytes each and 28 bytes of its own precede the
  // marker count, 2140 in all. An object placed in an earlier sector would shift this offset.
  probe.Skip(66 * 32 + 7 * 4);
  EXPECT_EQ(probe.Get<uint32_t>(), 1u);  // sector 66 counts only the numbered marker
  EXPECT_EQ(probe.Get<uint8_t>(), otMarker);
  ExpectSurvivesSaveAndLoad();
  // Looked up again because the objects were rebuilt by the load; pointers from before it must not
  // be used.
  auto* loaded = Find<TMarker>(otMarker, 1, 3);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(static_cast<TMarkerMultiLine&>(*loaded->Shape).Points.size(), 2u);

  // A stored shape code that names no shape fails the load with its report.
  auto bytes = out.Vector();
  const auto shapeStart = Message().U8(2).U8(4).U16(0x4321).Take();
  // The type, image style and colours together locate the stored shape, and the byte at the start
  // of the match is its type code.
  auto at = std::search(bytes.begin(), bytes.end(), shapeStart.begin(), shapeStart.end());
  ASSERT_NE(at, bytes.end());
  *at = 7;
  ResetWorldView();
  // The old database is destroyed before the new one is built; assignment alone would construct
  // the new one first.
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in(bytes.data(), bytes.size());
  EXPECT_FALSE(db->Load(in));
}

TEST_F(Space, MarkerFilterAndRow) {
  ASSERT_TRUE(
      Send(Message().Key(otMarker, 1, 0, 7).U8(1).Position(10, 20).U8(0).U8(0).U8(1).U16(1).Text("Own text").Take()));
  // Sub-code 3 carries no count of lookers, so the shape record follows the position directly,
  // unlike in the message above.
  ASSERT_TRUE(Send(Message().Key(otMarker, 4, 0, 8).U8(3).Position(30, 20).U8(0).U8(1).U16(1).Text("Theirs").Take()));
  auto* own = Find<TMarker>(otMarker, 1, 7);
  auto* foreign = Find<TMarker>(otMarker, 4, 8);
  EXPECT_STREQ(own->GetName().c_str(), "Marker #7");
  EXPECT_STREQ(foreign->GetName().c_str(), "Enemy - Marker #8");
  // Mode 2 leaves the own markers and mode 3 the foreign ones. A changed mode is followed by
  // ApplyScannerFilter before the hidden flags are read.
  MarkerFilterMode = 2;
  db->ApplyScannerFilter(otMarker);
  EXPECT_FALSE(own->IsHidden());
  EXPECT_TRUE(foreign->IsHidden());
  MarkerFilterMode = 3;
  db->ApplyScannerFilter(otMarker);
  EXPECT_TRUE(own->IsHidden());
  EXPECT_FALSE(foreign->IsHidden());
  MarkerFilterMode = 0;
  RaceFilterMode = 1;
  // One bit for each relation. The owner of the foreign marker is an enemy, so it is hidden, while
  // the own marker stays visible under this filter.
  RaceFilterClasses = 1 << 4;  // relation 4 only
  db->ApplyScannerFilter(otMarker);
  EXPECT_TRUE(foreign->IsHidden());
  EXPECT_FALSE(own->IsHidden());

  own->Memo = "A memo longer than twenty characters";
  Table table;
  db->FillOtherTable(table, false, otMarker);
  ASSERT_EQ(table.rows.size(), 2u);
  // The table's order is not assumed; the own marker's row is picked by the object in its name
  // cell.
  const TTableRow& row = table.rows[0].Cells[1].Object == own ? table.rows[0] : table.rows[1];
  EXPECT_STREQ(row.Cells[0].Text.c_str(), "7");
  EXPECT_STREQ(row.Cells[1].Text.c_str(), "Marker #7");
  EXPECT_EQ(row.Cells[1].Object, own);
  EXPECT_STREQ(row.Cells[2].Text.c_str(), "Space (x:0.100 y:0.200)");
  // The place sorts by a single number, here 15, the mean of 10 and 20.
  EXPECT_EQ(row.Cells[2].Sort, 15);
  EXPECT_STREQ(row.Cells[3].Text.c_str(), "*Self #1 (Humans)");
  EXPECT_EQ(row.Cells[3].Player, 1);
  EXPECT_STREQ(row.Cells[4].Text.c_str(), "Own text");
  EXPECT_STREQ(row.Cells[5].Text.c_str(), "A memo longer than t");
}

}  // namespace
}  // namespace SpaceTest
