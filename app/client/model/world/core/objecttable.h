// A row of one of the table windows as the world model fills it: the table
// model (above the model) creates the row with the cells of its view, hands it
// to the object, and keeps what the object filled. Each cell has a display text
// and, by its kind, a sort value, an object reference or a player reference.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/base/tstring.h"

namespace Game {

class TObject;
class TListObject;

struct TTableCell {
  TString Text;
  double Sort = 0.0;
  TListObject* Object = nullptr;   // the object the cell refers to
  uint8_t Player = 0;              // the player the cell refers to, 0 none
  std::vector<double> Values;      // the several sort values of a cargo or mineral cell
  std::shared_ptr<TObject> Point;  // a point the cell refers to, kept by the cell
};

struct TTableRow {
  std::vector<TTableCell> Cells;
  explicit TTableRow(size_t cells = 6) : Cells(cells) {}
};

// The views of the planet and fleet tables: whose objects they list.
enum : uint8_t {
  tvOwn = 0,
  tvForeign = 1,  // other players'
  tvUnowned = 2,  // planets without owner
};

// The table a fill adds rows to.
class TObjectTable {
 public:
  virtual ~TObjectTable() = default;
  // The view on show (own, foreign, unowned, ...).
  virtual uint8_t View() const = 0;
  // A new row with the cells of the view.
  virtual TTableRow NewRow() const { return TTableRow(6); }
  // Keeps a filled row (at the head of the table's rows).
  virtual void AddRow(TTableRow&& row) = 0;
};

}  // namespace Game
