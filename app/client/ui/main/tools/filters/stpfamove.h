// The alien fleet movement filter of the star map: off, standing or moving fleets.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgFAMove : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgFAMove(QWidget* owner = nullptr);
  bool ButtonDown() const override;
};

}  // namespace Game
