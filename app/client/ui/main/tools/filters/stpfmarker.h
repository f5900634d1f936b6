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

// Set by the start-up when it creates the window; valid until the program ends.
extern TDlgFMarker* DlgFMarker;

}  // namespace Game
