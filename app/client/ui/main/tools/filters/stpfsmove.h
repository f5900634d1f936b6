// The own fleet movement filter of the star map: off, idle fleets by the chosen
// criteria, or moving fleets.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgFSMove : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgFSMove(QWidget* owner = nullptr);
  bool ButtonDown() const override;
};

}  // namespace Game
