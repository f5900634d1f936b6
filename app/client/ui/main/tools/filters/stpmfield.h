// The minefield filter of the star map: all minefields, none, or those of the
// chosen owner classes; also whether minefields are drawn with their pattern.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgMField : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgMField(QWidget* owner = nullptr);
  bool ButtonDown() const override;
};

}  // namespace Game
