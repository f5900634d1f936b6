// The object traces filter of the star map: all traces, none, or the chosen kinds
// of links, paths and vectors.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgPath : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgPath(QWidget* owner = nullptr);
  bool ButtonDown() const override;
};

}  // namespace Game
