// The race filter of the star map: off, the owners of the chosen relations, or
// the marked races (and the objects without owner).
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgFRace : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgFRace(QWidget* owner = nullptr);
  bool ButtonDown() const override;

 protected:
  void FillList() override;
};

}  // namespace Game
