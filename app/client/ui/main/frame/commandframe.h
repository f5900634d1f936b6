// The command panel frame of the main window: the right-hand column with the
// summary of the focused object on top and the action pages below. The frame
// decides which page is shown (the command modes), drives every page and
// summary panel through one small set of hooks, keeps the pages' unsent-changes
// flags and routes the model's notifications to them. The pages and panels are
// built apart and plug in through the hook classes below; a page or panel
// without hooks is simply left alone.
//
// Command modes and the bits of InterfaceFlags they clear and set:
//   0 neighbours     0x214 / 0x008     4 fleet tasks   0x3D8 / 0x024
//   1 mail           0x20C / 0x010     5 fleet items   0x3B8 / 0x044
//   2 events         0x01C / 0x200     6 fleet merge   0x378 / 0x084
//   3 planet         0x218 / 0x004     7 fleet split   0x2F8 / 0x104
// InterfaceFlags bits: 0x001 command panel shown, 0x002 starbase summary
// instead of the planet summary, 0x004 object page, 0x008 neighbours page,
// 0x010 mail page, 0x200 events page, 0x020 / 0x040 / 0x080 / 0x100 fleet
// sub-page tasks, items, merge, split (named vf... beside InterfaceFlags).
#pragma once
#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>

class QWidget;

namespace Platform {
class TIniFile;
}

namespace Game {

class TObject;
class TMarker;
struct TPoint;

enum : int {
  cmdNeighbours = 0,
  cmdMail = 1,
  cmdEvents = 2,
  cmdPlanet = 3,
  cmdFleetTasks = 4,
  cmdFleetItems = 5,
  cmdFleetMerge = 6,
  cmdFleetSplit = 7,
};

struct TCommandModeBits {
  uint32_t Clear;
  uint32_t Set;
  int HelpContext;
};
extern const TCommandModeBits CommandModeBits[8];

// The hooks of one action page. The frame calls them; pages never call one
// another. Show is the page's show hook (the task page refreshes, the
// neighbours page reloads); the others are called by the notification routing.
class TCommandPage {
 public:
  virtual ~TCommandPage() = default;
  virtual void LoadTexts(Platform::TIniFile& texts) { (void)texts; }
  virtual void Init() {}
  virtual void Free() {}
  virtual void Resize() {}
  virtual void Show() {}
  virtual void Send() {}
  virtual void Cancel() {}
  // Fleet tasks: take the fleet's waypoints again; keep the neighbours button up to date.
  virtual void Reload() {}
  virtual void UpdateNeighboursButton() {}
  // Neighbours: the sizes of the shown objects changed; the focus moved.
  virtual void UpdateSizes() {}
  virtual void FocusChanged() {}
  // Fleet items: the battle plans of the fleet changed (for its selected ship line).
  virtual void UpdateBattlePlanCombo() {}
};

// The hooks of one summary panel: texts, reset, update, and the clicks on the
// header's picture that the fleet and starbase panels take.
class TSummaryPanel {
 public:
  virtual ~TSummaryPanel() = default;
  virtual void LoadTexts(Platform::TIniFile& texts) { (void)texts; }
  virtual void Init() {}
  virtual void Show() {}
  virtual void PictureMouseDown(Qt::MouseButton button, const QPoint& screen) { (void)button, (void)screen; }
  // The marker panel: takes a marker created from the marker menu (being
  // placed, in no sector) and owns it from then on.
  virtual void TakeNewMarker(TMarker* marker);
};

// What the star map's marker editing and the frame ask of the marker panel:
// the placement choices and prompts it shows, the buttons it keeps in step
// with the edited marker, and its cancel. Without a panel nothing is edited.
class TMarkerEditing {
 public:
  virtual ~TMarkerEditing() = default;
  // Centre mode of a new rectangle or circle (else corner mode).
  virtual bool DrawCenter() const { return false; }
  // The placement prompt moves on to the second point.
  virtual void ShowSecondPointPrompt() {}
  virtual void FinishPlacement() {}
  virtual void UpdateButtons() {}
  // The vertex up-down: its maximum and position.
  virtual void ShowSegment(int maximum, int position) { (void)maximum, (void)position; }
  // The edit-mode button, pressed or released.
  virtual void SetEditButton(bool down) { (void)down; }
  // The title of the question before a multi-line vertex is dropped.
  virtual QString DropSegmentTitle() const;
  // Undoes unsaved changes of the edited marker; refresh: the panel shows it again.
  virtual void CancelEdit(bool refresh) { (void)refresh; }
};

// What the star map asks of the fleet task page's edited route. A target passed
// in a deep-space point made for the call belongs to the page from then on.
class TWayPointEditing {
 public:
  virtual ~TWayPointEditing() = default;
  // The page holds an edited copy of the selected fleet's waypoints, of this fleet.
  virtual bool HasEditedCopy() const { return false; }
  virtual const TObject* EditedFleet() const { return nullptr; }
  virtual int WayPointCount() const { return 0; }
  virtual TObject* WayPointTarget(int index) const {
    (void)index;
    return nullptr;
  }
  // The index of the waypoint whose target lies under the map point; -1: none.
  virtual int WayPointAt(const TPoint& p) {
    (void)p;
    return -1;
  }
  virtual bool IsWayPointAt(const TPoint& p) { return WayPointAt(p) >= 0; }
  virtual void SelectWayPoint(int index) { (void)index; }
  virtual void AddWayPointAt(TObject* target, bool ctrl);
  virtual void DropWayPoint(int index, TObject* target);
  // The index of the edited waypoint whose target is the object; -1: none.
  virtual int FindWayPointByTarget(const TObject* object) const {
    (void)object;
    return -1;
  }
};

// The command area's own state, kept by the main window: the sheet last
// activated, the sheet whose controls the object tab hosts (null, the planet
// or the fleet sheet) and the pages' unsent-changes flags by mode.
struct TCommandAreaState {
  QWidget* ActiveCommandSheet = nullptr;
  QWidget* HostedObjectSheet = nullptr;
  bool CommandPageDirty[8] = {};
};

}  // namespace Game
