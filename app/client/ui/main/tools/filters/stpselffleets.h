// The own fleet filter of the star map: all own fleets, none, the ships of the
// chosen hull classes, or the ships of the marked designs.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgSelfFleets : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgSelfFleets(QWidget* owner = nullptr);
  bool ButtonDown() const override;

 protected:
  void FillList() override;
};

}  // namespace Game
