// The marker filter of the star map: all markers, none, own or others' only.
// Created hidden at start and kept until the program ends.
#pragma once
#include "client/ui/main/tools/filters/filterdlg.h"

namespace Game {

class TDlgFMarker : public TFilterDlg {
  Q_OBJECT

 public:
  explicit TDlgFMarker(QWidget* owner = nullptr);
  bool ButtonDown() const override;
};

}  // namespace Game
