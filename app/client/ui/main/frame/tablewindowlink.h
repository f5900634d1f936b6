// The table windows as the main window's world host and session host reach
// them: they are built above the main window, so the program start installs
// their answer (TTableWindows, tablewindows.h). The world model's
// removals take an object out of the fleet and other-object tables' models,
// and the session's close closes every table's model. The default does
// nothing.
#pragma once

namespace Game {

class TListObject;

class TTableWindowLink {
 public:
  virtual ~TTableWindowLink() = default;
  virtual void RemoveFleetRows(TListObject* object) { (void)object; }
  virtual void RemoveOtherRows(TListObject* object) { (void)object; }
  virtual void BeginRemovalRun() {}
  virtual void EndRemovalRun() {}
  virtual void CloseTableModels() {}
};

// The installed answer, or the default; null installs the default again.
TTableWindowLink& TableWindowLink();
void SetTableWindowLink(TTableWindowLink* link);

}  // namespace Game
