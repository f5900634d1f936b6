// The alien fleet class filter of the star map: all alien fleets, none, or the
// ships of the chosen hull classes.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgEnemyFleets : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgEnemyFleets(QWidget* owner = nullptr);
  bool ButtonDown() const override;
};

}  // namespace Game
