// A tour of the whole client as a player sees it, in English and in Russian:
// one run of the program start per language, logged in at the demo server,
// that opens every window and dialog the way a player reaches it (the main
// menu, the map's tool bar, the keys, the command pages, a click on the map,
// the buttons inside the windows) and looks at each one: every list shows
// rows, no control's text is wider than the control, no control lies outside
// the one that holds it, and no caption is left empty (what a text missing
// from "CONTROLS.TXT" gives). Then the main window goes to its initial size,
// as a window manager that does not maximise it shows it, and every command
// page is opened again: nothing of a page may run past the command area
// where no scroll bar brings it into view. A picture of each is kept in the
// build folder (tour/<language>/<window>.png) for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/forms/chlang.h"
#include "client/foundation/forms/repaird.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/model/world/planets/planet.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/commands/tasks/tasktemplates.h"
#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/about.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/dialogs/production/pqueuedata.h"
#include "client/ui/dialogs/production/setdirct.h"
#include "client/ui/help/help.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/tools/dialogs/greed.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "client/ui/main/tools/dialogs/scanrng.h"
#include "client/ui/main/tools/filters/stpenemyfleets.h"
#include "client/ui/main/tools/filters/stpfamove.h"
#include "client/ui/main/tools/filters/stpfmarker.h"
#include "client/ui/main/tools/filters/stpfrace.h"
#include "client/ui/main/tools/filters/stpfsmove.h"
#include "client/ui/main/tools/filters/stpmfield.h"
#include "client/ui/main/tools/filters/stppath.h"
#include "client/ui/main/tools/filters/stpselffleets.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"
#include "client/ui/tables/tablegrid.h"
#include "e2e/demoprogram.h"
#include "e2e/galaxyobjects.h"
#include "platform/gdi/colors.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "support/demo/demoentry.h"
#include "support/demo/demoserver.h"
#include "support/mainwindow.h"
#include "support/programwindows.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::ClickOnMap;
using TestSupport::MainWindow;

// The program's windows this test plays.
TFPlanetTable* PlanetTable() { return TestSupport::ProgramWindow<TFPlanetTable>(); }
TFFleetTable* FleetTable() { return TestSupport::ProgramWindow<TFFleetTable>(); }
TFOtherTable* OtherTable() { return TestSupport::ProgramWindow<TFOtherTable>(); }
TFParams* ParamsWindow() { return TestSupport::ProgramWindow<TFParams>(); }
TFCmdDesign* DesignWindow() { return TestSupport::ProgramWindow<TFCmdDesign>(); }
TFRaceWizard* RaceWizard() { return TestSupport::ProgramWindow<TFRaceWizard>(); }
TFProductQueue* QueueEditor() { return TestSupport::ProgramWindow<TFProductQueue>(); }
TFBattle* BattleViewer() { return TestSupport::ProgramWindow<TFBattle>(); }
TFAbout* AboutBox() { return TestSupport::ProgramWindow<TFAbout>(); }

using TestSupport::DemoGalaxy;

// --- Looking at a window -----------------------------------------------------

// A control's name for a report: its own, or its class and its parent's.
std::string NameOf(const QWidget* w) {
  if (w == nullptr) return "?";
  if (!w->objectName().isEmpty()) return w->objectName().toStdString();
  return std::string(w->metaObject()->className()) + " in " + NameOf(w->parentWidget());
}

// The text as it is drawn: without the mnemonic marks.
QString Drawn(QString text) {
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}
int TextWidth(const QFontMetrics& fm, const QString& text) {
  int width = 0;
  for (const QString& line : Drawn(text).split(QLatin1Char('\n'))) width = std::max(width, fm.horizontalAdvance(line));
  return width;
}
// The texts of a cell of several values, as one.
QString RowTextOf(const QVariantList& pieces) {
  QStringList texts;
  for (const QVariant& piece : pieces) texts << piece.toList().value(0).toString();
  return texts.join(QLatin1Char(' '));
}
int Lines(const QString& text) { return static_cast<int>(text.count(QLatin1Char('\n'))) + 1; }

// Whether the widget scrolls inside its parent (the viewport of a scroll
// area or a list's editor): it may lie partly outside.
bool Scrolls(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (parent == nullptr) return true;
  if (parent->objectName() == QLatin1String("qt_scrollarea_viewport")) return true;
  return qobject_cast<const QAbstractScrollArea*>(parent) != nullptr;
}

// The colour most of the rectangle shows: behind a label's text, what it is
// drawn on.
QColor MostOf(const QImage& image, const QRect& rect) {
  std::map<QRgb, int> counts;
  const QRect r = rect & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb most = 0;
  int best = -1;
  for (const auto& [rgb, n] : counts)
    if (n > best) {
      best = n;
      most = rgb;
    }
  return QColor(most);
}
// Below this a coloured text of the windows' small fonts does not read well on
// what it is drawn on (the yellow of a figure on the windows' light blue is
// far below it).
constexpr double kLeastContrast = 4.5;

// The name the demo galaxy gives the own scout design (and the fleets it
// leads): markup and a shortcut mark to a control that takes its text as
// either. As a caption that marks shortcuts shows it, '&' doubled.
QString HostileName() { return QString::fromLatin1(DemoGalaxy::HostileName); }
QString HostileCaption() { return HostileName().replace(QLatin1Char('&'), QLatin1String("&&")); }

// Which columns of the picture hold ink: a pixel far from the colour most of
// the picture shows.
std::vector<bool> InkColumns(const QImage& image) {
  const QColor back = MostOf(image, image.rect());
  std::vector<bool> ink(static_cast<size_t>(image.width()), false);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c(image.pixel(x, y));
      if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) + std::abs(c.blue() - back.blue()) > 200)
        ink[static_cast<size_t>(x)] = true;
    }
  return ink;
}

// Where the edit's text begins as it is drawn, from the left of the room the
// edit keeps for text: the text drawn alone (by a label in the edit's font)
// is laid over the drawn edit at every shift, and the shift at which their
// inked columns agree best tells. Below 0 the start of the text is cut.
int DrawnTextStart(QLineEdit* edit) {
  const QImage shown = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::vector<bool> inkShown = InkColumns(shown);
  QLabel alone;
  alone.setTextFormat(Qt::PlainText);
  alone.setFont(edit->font());
  alone.setText(edit->text());
  alone.setContentsMargins(0, 0, 0, 0);
  alone.resize(alone.fontMetrics().horizontalAdvance(edit->text()) + 8, edit->height());
  const std::vector<bool> inkAlone = InkColumns(alone.grab().toImage().convertToFormat(QImage::Format_RGB32));
  const auto first = std::find(inkAlone.begin(), inkAlone.end(), true);
  if (first == inkAlone.end()) return 0;
  const QMargins margins = edit->textMargins();
  const QRect room = edit->contentsRect().adjusted(margins.left(), 0, -margins.right(), 0);
  const int along = static_cast<int>(inkAlone.size());
  int best = 0, fewest = -1;
  for (int shift = -along; shift <= shown.width(); ++shift) {
    int differ = 0;
    for (int x = std::max(room.left(), 0); x <= std::min(room.right(), shown.width() - 1); ++x) {
      const int at = x - shift;
      const bool inkThere = at >= 0 && at < along && inkAlone[static_cast<size_t>(at)];
      if (inkThere != inkShown[static_cast<size_t>(x)]) ++differ;
    }
    if (fewest < 0 || differ < fewest) {
      fewest = differ;
      best = shift;
    }
  }
  return static_cast<int>(first - inkAlone.begin()) + best - room.left();
}

// What is wrong with the window as it is shown now. mayBeEmpty names the
// lists that may hold no rows in this state. The controls that show the
// hostile name as it is go to namesShown.
std::vector<std::string> Look(QWidget* root, const std::set<std::string>& mayBeEmpty,
                              std::set<std::string>* namesShown = nullptr) {
  std::vector<std::string> faults;
  auto fault = [&faults](const QWidget* w, const std::string& what) { faults.push_back(NameOf(w) + ": " + what); };
  // A caption that marks shortcuts: the name with its '&' doubled, never as it is.
  auto caption = [&](const QWidget* w, const QString& text) {
    if (text.contains(HostileName())) fault(w, "takes the '&' of \"" + text.toStdString() + "\" for a shortcut");
    else if (text.contains(HostileCaption()) && namesShown != nullptr) namesShown->insert(NameOf(w));
  };
  // A pop-up without a title bar needs no caption.
  if (root->isWindow() && !(root->windowFlags() & Qt::FramelessWindowHint) && root->windowType() != Qt::Popup &&
      root->windowType() != Qt::ToolTip && root->windowTitle().trimmed().isEmpty())
    fault(root, "no window caption");
  QList<QWidget*> all = root->findChildren<QWidget*>();
  // The window as it shows, taken when a coloured text is first looked at.
  QImage shot;
  const QColor plainText = QApplication::palette().color(QPalette::WindowText);
  for (QWidget* w : all) {
    if (!w->isVisible() || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
    // Inside its parent.
    if (!Scrolls(w) && !w->parentWidget()->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
      fault(w, "lies outside " + NameOf(w->parentWidget()) + " (" + std::to_string(w->x()) + "," +
                   std::to_string(w->y()) + " " + std::to_string(w->width()) + "x" + std::to_string(w->height()) +
                   " in " + std::to_string(w->parentWidget()->width()) + "x" +
                   std::to_string(w->parentWidget()->height()) + ")");
    const QFontMetrics fm = w->fontMetrics();
    const QStyle* style = w->style();
    auto tooWide = [&](const QString& text, int need, int room) {
      if (need > room)
        fault(w,
              "text \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " + std::to_string(room));
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      // No label of the client is markup: a text that looks like some (a
      // name from the server) is shown as it is.
      if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)) {
        fault(w, "reads \"" + text.toStdString() + "\" as markup");
        continue;
      }
      if (text.contains(HostileName()) && namesShown != nullptr) namesShown->insert(NameOf(w));
      if (text.isEmpty() || !label->pixmap().isNull()) continue;
      const QRect room =
          label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
      // A text given a colour of its own that hardly differs from what it
      // is drawn on (a style sheet's colour is not seen here).
      const QColor ink = label->palette().color(label->foregroundRole());
      if (label->isEnabled() && label->styleSheet().isEmpty() && ink != plainText) {
        if (shot.isNull()) shot = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor back = MostOf(shot, QRect(label->mapTo(root, QPoint(0, 0)), label->size()));
        if (Platform::ContrastRatio(ink, back) < kLeastContrast)
          fault(w, "text \"" + text.toStdString() + "\" in " + ink.name().toStdString() + " barely shows on " +
                       back.name().toStdString());
      }
      if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height() + 2)
          fault(w, "wrapped text \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px high, has " +
                       std::to_string(label->height()));
      } else {
        tooWide(text, TextWidth(fm, text), room.width() + 1);
        if (Lines(text) * fm.height() > room.height() + 4)
          fault(w, "text \"" + text.toStdString() + "\" is cut at the bottom (" + std::to_string(room.height()) +
                       " px high)");
      }
    } else if (auto* box = qobject_cast<QCheckBox*>(w); box != nullptr || qobject_cast<QRadioButton*>(w)) {
      auto* button = static_cast<QAbstractButton*>(w);
      caption(w, button->text());
      if (button->text().isEmpty()) continue;  // a bare check mark
      const bool radio = box == nullptr;
      const int mark =
          style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, w) +
          style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
      tooWide(button->text(), mark + TextWidth(fm, button->text()), w->width() + 1);
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
      caption(w, push->text());
      if (push->text().isEmpty() && push->icon().isNull()) fault(w, "button without a caption");
      if (push->text().isEmpty()) continue;
      const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
      tooWide(push->text(), TextWidth(fm, push->text()) + icon + 4, w->width());
    } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
      caption(w, tool->text());
      if (tool->text().isEmpty() && tool->icon().isNull() && tool->arrowType() == Qt::NoArrow)
        fault(w, "tool button with neither caption nor picture");
      if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
          (!tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonFollowStyle))
        continue;
      tooWide(tool->text(), TextWidth(fm, tool->text()) + 4, w->width());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      caption(w, group->title());
      if (!group->title().isEmpty()) tooWide(group->title(), TextWidth(fm, group->title()) + 12, w->width());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && edit->isReadOnly()) {
      // A text shown, not typed: one longer than the edit shows its start,
      // as it is read (the end of a name says little without it).
      const QString text = edit->text();
      if (text.contains(HostileName()) && namesShown != nullptr) namesShown->insert(NameOf(w));
      const QMargins margins = edit->textMargins();
      const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
      if (edit->echoMode() == QLineEdit::Normal && fm.horizontalAdvance(text) > room) {
        const int start = DrawnTextStart(edit);
        if (start < 0)
          fault(w, "shows \"" + text.toStdString() + "\" from its end: its start is cut by " + std::to_string(-start) +
                       " px");
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      const QString text = combo->currentText();
      if (!text.isEmpty() && !combo->isEditable()) tooWide(text, TextWidth(fm, text) + 20, w->width());
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        caption(w, tabs->tabText(i));
        if (tabs->tabText(i).isEmpty() && tabs->tabIcon(i).isNull() && tabs->tabBar()->isVisible())
          fault(w, "tab " + std::to_string(i) + " without a caption");
      }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      QAbstractItemModel* model = view->model();
      if (model != nullptr && model->rowCount() == 0 && !mayBeEmpty.count(w->objectName().toStdString()))
        fault(w, "no rows");
      // Column titles of a list that shows them.
      QHeaderView* header = nullptr;
      if (auto* tree = qobject_cast<QTreeView*>(w)) header = tree->header();
      if (auto* table = qobject_cast<QTableView*>(w)) header = table->horizontalHeader();
      if (header != nullptr && header->isVisible() && model != nullptr)
        for (int c = 0; c < model->columnCount(); ++c) {
          if (header->isSectionHidden(c) || header->sectionSize(c) <= 0) continue;
          const QString title = model->headerData(c, Qt::Horizontal).toString();
          if (title.isEmpty() && model->headerData(c, Qt::Horizontal, Qt::DecorationRole).isNull())
            fault(w, "column " + std::to_string(c) + " without a title");
          if (title.isEmpty()) continue;
          // The title fits its section: the tables' grids set it on lines or
          // upwards, other lists write it on one line.
          const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
          const QFontMetrics hm = header->fontMetrics();
          if (dynamic_cast<TTableGrid*>(w) != nullptr) {
            const TTitleLayout laid = LayTitle(title, hm, header->sectionSize(c), margin);
            int widest = 0;
            for (const QString& line : laid.Lines) widest = std::max(widest, hm.horizontalAdvance(line));
            const int across = laid.Upwards ? static_cast<int>(laid.Lines.size()) * hm.lineSpacing() : widest;
            if (across > header->sectionSize(c) || laid.Height > header->height())
              fault(w, "column title \"" + title.toStdString() + "\" is cut (" +
                           std::to_string(header->sectionSize(c)) + " x " + std::to_string(header->height()) + " px)");
          } else if (TextWidth(hm, title) + 2 * margin > header->sectionSize(c) + 2 &&
                     !(c == model->columnCount() - 1 && header->stretchLastSection())) {
            fault(w, "column title \"" + title.toStdString() + "\" needs " +
                         std::to_string(TextWidth(hm, title) + 2 * margin) + " px, has " +
                         std::to_string(header->sectionSize(c)));
          }
        }
    }
  }
  return faults;
}

// --- Table cells and window titles -------------------------------------------

// Below this a cell's text does not read well on the cell it is drawn on.
constexpr double kLeastCellContrast = 4.5;

// The width the pieces of a cell of several values are drawn in: side by
// side from 3 pixels in, each at least the least advance after the one
// before, 3 pixels kept free at the right.
int PiecesWidth(const QVariantList& pieces, const QFontMetrics& fm) {
  int x = 3;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const QVariantList piece = pieces[i].toList();
    const int width = fm.horizontalAdvance(piece.value(0).toString());
    const int least = piece.value(2).toInt() * fm.horizontalAdvance(QLatin1Char('0')) + 4;
    x += i + 1 < pieces.size() ? std::max(width + 4, least) : width;
  }
  return x + 3;
}

// What is wrong with the cells the tables of the window show now: a value
// cut by its column, or a coloured value that hardly shows on its cell. A
// table is a list of rows in columns under titles (the table windows' grids,
// the server list and any other list of several columns); every cell of the
// rows in view is looked at, in every column the player can scroll to.
std::vector<std::string> LookAtCells(QWidget* root) {
  std::vector<std::string> faults;
  for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
    if (!view->isVisible()) continue;
    QHeaderView* header = nullptr;
    bool wraps = false;
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
      header = tree->header();
      wraps = tree->wordWrap();
    }
    if (auto* table = qobject_cast<QTableView*>(view)) {
      header = table->horizontalHeader();
      wraps = table->wordWrap();
    }
    QAbstractItemModel* model = view->model();
    if (header == nullptr || header->isHidden() || model == nullptr || model->columnCount() < 2) continue;
    const QRect inView = view->viewport()->rect();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QColor base = view->palette().color(QPalette::Base);
    int reported = 0, more = 0;
    auto fault = [&](int row, int column, const std::string& what) {
      if (reported++ >= 6) {
        ++more;
        return;
      }
      faults.push_back(NameOf(view) + ": row " + std::to_string(row) + ", column \"" +
                       model->headerData(column, Qt::Horizontal).toString().toStdString() + "\": " + what);
    };
    for (int r = 0; r < model->rowCount(); ++r) {
      for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QModelIndex i = model->index(r, c);
        const QRect cell = view->visualRect(i);
        if (cell.isEmpty() || cell.bottom() < inView.top() || cell.top() > inView.bottom()) continue;
        const QVariant fontRole = i.data(Qt::FontRole);
        const QFontMetrics fm(fontRole.isValid() ? fontRole.value<QFont>() : view->font());
        const QString text = i.data(Qt::DisplayRole).toString();
        const QVariantList pieces = i.data(kCellSegmentsRole).toList();
        const bool icon = !i.data(Qt::DecorationRole).isNull();
        // Cut: the value needs more room than its cell gives.
        int need = 0;
        if (!pieces.isEmpty()) need = PiecesWidth(pieces, fm);
        else if (!text.isEmpty() && !wraps) need = TextWidth(fm, text) + 2 * margin;
        if (need > 0 && icon) need += view->iconSize().width() + margin;
        if (need > cell.width() + 1)
          fault(r, c,
                "\"" + (text.isEmpty() ? RowTextOf(pieces) : text).toStdString() + "\" needs " + std::to_string(need) +
                    " px, has " + std::to_string(cell.width()));
        if (wraps && !text.isEmpty()) {
          const int room = cell.width() - 2 * margin - (icon ? view->iconSize().width() + margin : 0);
          const int high = fm.boundingRect(QRect(0, 0, std::max(room, 1), 100000), Qt::TextWordWrap, text).height();
          if (high > cell.height() + 1)
            fault(r, c,
                  "\"" + text.toStdString() + "\" needs " + std::to_string(high) + " px high, has " +
                      std::to_string(cell.height()));
        }
        // Hardly shown: a colour of its own too close to its cell's (a
        // selected row is drawn in the selection's colours instead).
        if (view->selectionModel() != nullptr && view->selectionModel()->isSelected(i)) continue;
        const QVariant backRole = i.data(Qt::BackgroundRole);
        const QColor back = backRole.isValid() ? backRole.value<QBrush>().color() : base;
        std::vector<std::pair<QString, QColor>> inks;
        if (const QVariant ink = i.data(Qt::ForegroundRole); ink.isValid() && !text.isEmpty())
          inks.emplace_back(text, ink.value<QBrush>().color());
        for (const QVariant& piece : pieces)
          inks.emplace_back(piece.toList().value(0).toString(), piece.toList().value(1).value<QColor>());
        for (const auto& [shown, ink] : inks)
          if (Platform::ContrastRatio(ink, back) < kLeastCellContrast)
            fault(r, c,
                  "\"" + shown.toStdString() + "\" in " + ink.name().toStdString() + " barely shows on " +
                      back.name().toStdString());
      }
    }
    if (more > 0) faults.push_back(NameOf(view) + ": " + std::to_string(more) + " more cells like these");
  }
  return faults;
}

// Where a label's text is drawn across, in the window's coordinates: its
// left and right ends.
std::pair<int, int> TextSpan(const QLabel* label, const QWidget* root) {
  const QRect room = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
  const int width = TextWidth(label->fontMetrics(), label->text());
  int left = room.left();
  const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
  if (align & Qt::AlignRight) left = room.right() + 1 - width;
  else if (align & Qt::AlignHCenter) left = room.left() + (room.width() - width) / 2;
  const int x = label->mapTo(root, QPoint(0, 0)).x();
  return {x + left, x + left + width};
}

// What is wrong with the texts that stand side by side on one line (a
// caption and its value): one that runs into the next, closer than a blank
// (a value followed by its note in brackets, "41%(57%)", reads as one).
std::vector<std::string> LookAtNeighbours(QWidget* root) {
  std::vector<std::string> faults;
  std::vector<const QLabel*> labels;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() ||
        label->text().contains(QLatin1Char('\n')) ||
        (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text())))
      continue;
    labels.push_back(label);
  }
  for (const QLabel* a : labels)
    for (const QLabel* b : labels) {
      if (a == b || a->window() != b->window()) continue;
      const QRect ra(a->mapTo(root, QPoint(0, 0)), a->size()), rb(b->mapTo(root, QPoint(0, 0)), b->size());
      // On one line: their text lines overlap by more than half of one.
      const int line = std::min(a->fontMetrics().height(), b->fontMetrics().height());
      const int ya = ra.top() + (ra.height() - a->fontMetrics().height()) / 2;
      const int yb = rb.top() + (rb.height() - b->fontMetrics().height()) / 2;
      if (std::abs(ya - yb) > line / 2) continue;
      const auto [aLeft, aRight] = TextSpan(a, root);
      const auto [bLeft, bRight] = TextSpan(b, root);
      if (aLeft > bLeft || (aLeft == bLeft && a > b)) continue;  // each pair once, a first
      const int gap = bLeft - aRight;
      if (b->text().startsWith(QLatin1Char('(')) && gap >= 0) continue;
      if (gap < a->fontMetrics().horizontalAdvance(QLatin1Char(' ')) - 1)
        faults.push_back(NameOf(a) + ": text \"" + a->text().toStdString() + "\" runs into \"" +
                         b->text().toStdString() + "\" of " + NameOf(b) + " (" + std::to_string(gap) + " px apart)");
    }
  return faults;
}

// What of a command page (or of anything else in the main window's command
// area) runs past the command area as it is shown now: a control that a frame
// around it cuts, up to the command area itself, where no scroll bar brings
// it into view (whatever a scroll area holds it can show, so from there on
// the scroll area's view stands for the control).
std::vector<std::string> LookInCommandArea(QWidget* root) {
  std::vector<std::string> faults;
  const QWidget* area = MainWindow()->pnCommand;
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  // Told once, at the outermost control cut (a parent comes before its own).
  std::set<const QWidget*> told;
  for (const QWidget* w : all) {
    if (!w->isVisible() || w->isWindow()) continue;
    bool inTold = false;
    for (const QWidget* up = w->parentWidget(); up != nullptr && !inTold; up = up->parentWidget())
      inTold = told.count(up) != 0;
    if (inTold) continue;
    QRect r = w->rect();
    const QWidget* at = w;
    const QWidget* cutBy = nullptr;
    while (at != area && at->parentWidget() != nullptr) {
      const QWidget* parent = at->parentWidget();
      r.translate(at->pos());
      if (parent->objectName() == QLatin1String("qt_scrollarea_viewport")) r = parent->rect();
      else if (!parent->rect().adjusted(-1, -1, 1, 1).contains(r)) {
        cutBy = parent;
        break;
      }
      at = parent;
    }
    if (cutBy == nullptr) continue;
    told.insert(w);
    const QRect inArea(w->mapTo(area, QPoint(0, 0)), w->size());
    faults.push_back(NameOf(w) + ": runs past " + NameOf(cutBy) + " (" + std::to_string(inArea.x()) + "," +
                     std::to_string(inArea.y()) + " " + std::to_string(inArea.width()) + "x" +
                     std::to_string(inArea.height()) + " in the command area of " + std::to_string(area->width()) +
                     "x" + std::to_string(area->height()) + ")");
  }
  return faults;
}

// The room a title bar keeps beside its title: margins, and a square for each
// of its buttons.
constexpr int kTitleBarMargins = 16;
constexpr int kTitleBarButton = 28;

// The buttons a window's title bar shows: the ones its flags ask for, or a
// dialog's close button and a window's three.
int TitleBarButtons(const QWidget* window) {
  const Qt::WindowFlags flags = window->windowFlags();
  if (!(flags & Qt::CustomizeWindowHint)) return window->windowType() == Qt::Dialog ? 1 : 3;
  int buttons = 0;
  for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                              Qt::WindowContextHelpButtonHint})
    if (flags & hint) ++buttons;
  return buttons;
}

// What is wrong with the window's title: it does not fit its title bar, or
// the platform would add to it (an application display name is added to every
// window's title, and the dialogs' captions would be cut by it).
std::vector<std::string> LookAtTitle(QWidget* window) {
  std::vector<std::string> faults;
  if (!window->isWindow() || (window->windowFlags() & Qt::FramelessWindowHint) || window->windowType() == Qt::Popup ||
      window->windowType() == Qt::ToolTip)
    return faults;
  // Whether a display name is set: an unset one follows the program's name.
  const QString program = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(program + QLatin1String(" (probe)"));
  const bool displayName = QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName();
  QString title = window->windowTitle();
  if (displayName && !title.endsWith(QGuiApplication::applicationDisplayName()))
    title += QString::fromUtf8(" \u2014 ") + QGuiApplication::applicationDisplayName();
  QCoreApplication::setApplicationName(program);
  if (displayName) faults.push_back("the platform adds to the title: \"" + title.toStdString() + "\"");
  QFont bold = window->font();
  bold.setBold(true);
  const int need =
      QFontMetrics(bold).horizontalAdvance(title) + kTitleBarMargins + kTitleBarButton * TitleBarButtons(window);
  if (need > window->width())
    faults.push_back("the title \"" + title.toStdString() + "\" needs " + std::to_string(need) + " px, the window is " +
                     std::to_string(window->width()));
  return faults;
}

// --- The tour ------------------------------------------------------------------

// One window of the tour, and how a player reaches it.
struct TStop {
  std::string name;  // the picture's file name
  // What the player does (run from the event loop: a modal window it opens
  // runs its own loop meanwhile).
  std::function<void()> open;
  // The window (or page) once it is up with its data, else null.
  std::function<QWidget*()> shown;
  // What is pictured (null: the window itself).
  std::function<QWidget*()> picture = nullptr;
  // Closes what the stop opened (null: the window is closed; a stop that
  // leaves its window open for the next ones gives a do-nothing).
  std::function<void(QWidget*)> close = nullptr;
  // Lists that may hold no rows here.
  std::set<std::string> mayBeEmpty = {};
  // The pages of the window, each looked at and pictured (null: one look).
  std::function<QTabWidget*(QWidget*)> pages = nullptr;
};

QAction* Item(const char* name) { return MainWindow()->findChild<QAction*>(name); }
std::function<void()> Menu(const char* item) {
  return [item] {
    if (QAction* a = Item(item)) a->trigger();
  };
}
std::function<void()> Bar(const char* button) {
  return [button] {
    if (auto* b = MainWindow()->pnScanner->findChild<QToolButton*>(button)) b->click();
  };
}
void Key(QWidget* to, int key, Qt::KeyboardModifiers mods) {
  QKeyEvent down(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(to, &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(to, &up);
}
std::function<void()> Keys(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return [key, mods] { Key(MainWindow()->Scanner, key, mods); };
}
void Click(QWidget* w, QPoint at = QPoint(4, 4), Qt::MouseButton button = Qt::LeftButton) {
  if (w == nullptr) return;
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

// The window when it is shown (for a window that is not modal).
template <class T>
std::function<QWidget*()> Visible() {
  return []() -> QWidget* {
    T* window = TestSupport::ProgramWindow<T>();
    return window != nullptr && window->isVisible() ? window : nullptr;
  };
}
template <class T>
std::function<QWidget*()> TopModal() {
  return []() -> QWidget* { return qobject_cast<T*>(QApplication::activeModalWidget()); };
}
// A command page of the main window once it is the current one.
std::function<QWidget*()> Page(QWidget* TFMain::*sheet) {
  return [sheet]() -> QWidget* {
    QWidget* page = MainWindow()->*sheet;
    if (MainWindow()->CurrentCommandPage != page) return nullptr;
    // The planet's and the fleet's pages are shown on the object tab, which
    // is looked at whole (its navigation row with them).
    const bool planetPage = page == MainWindow()->tsActionPlanet;
    if (!planetPage && !page->isVisible()) return nullptr;
    const bool objectTab = planetPage || MainWindow()->tsActionObject->isAncestorOf(page);
    QWidget* shown = objectTab ? MainWindow()->tsActionObject : page;
    return shown->isVisible() ? shown : nullptr;
  };
}

void CloseWindow(QWidget* w) {
  if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
  else w->close();
}

// Escape where the player's keys go in the window.
void PressEscape(QWidget* window) {
  QWidget* to = window->focusWidget() != nullptr ? window->focusWidget() : window;
  Key(to, Qt::Key_Escape, Qt::NoModifier);
}

// Every list object the world holds.
std::vector<TListObject*> WorldObjects() {
  std::vector<TListObject*> out;
  if (Game::World().ObjectDatabase == nullptr) return out;
  for (uint32_t s = 0; s < Game::World().ObjectDatabase->SectorTotal(); ++s)
    for (TListObject* o = Game::World().ObjectDatabase->Sector(s).Head(0); o != nullptr; o = o->NextY())
      out.push_back(o);
  return out;
}
TListObject* FirstObject(const std::function<bool(const TListObject&)>& matches) {
  for (TListObject* o : WorldObjects())
    if (matches(*o)) return o;
  return nullptr;
}

class TourRun : public TestSupport::DemoProgramTest {
 protected:
  explicit TourRun(const char* language) : language(language) {}

  void SetUp() override {
    DemoProgramTest::SetUp();
    // Both languages shipped and none chosen yet, and the crash flag of an
    // earlier run left: the start asks for the language and offers the repair.
    fs::copy(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/RUS", folder + "/TEXT/RUS");
    fs::copy_file(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/LANGUAGE.INI", folder + "/TEXT/LANGUAGE.INI",
                  fs::copy_options::overwrite_existing);
    TestSupport::WriteFileBytes(folder + "/STARTUP.INI", "[Public]\nRootPath=" + folder + "\nCrush=1\n");
    pictures = std::string(ORVANE_TOUR_DIR) + "/" + language;
    fs::remove_all(pictures);
    fs::create_directories(pictures);
  }

  // RunWatched with a look at the windows the start shows before the main
  // window: start is called every 50 ms until the event loop runs.
  static int RunWithStart(TWatch& run, const std::function<void()>& start) {
    Game::TStartupHooks hooks;
    QTimer* early = nullptr;
    hooks.applicationCreated = [&early, &start] {
      early = new QTimer(qApp);
      QObject::connect(early, &QTimer::timeout, start);
      early->start(50);
    };
    hooks.running = [&early] {
      if (early != nullptr) early->stop();
    };
    return RunWatched(run, hooks);
  }

  void Tour();

  std::string language;
  std::string pictures;
};

class EnglishTour : public TourRun {
 protected:
  EnglishTour() : TourRun("ENG") {}
};
class RussianTour : public TourRun {
 protected:
  RussianTour() : TourRun("RUS") {}
};

void TourRun::Tour() {
  const uint8_t self = DemoGalaxy::SelfNumber;
  TListObject* planet = nullptr;      // an own planet without a starbase
  TListObject* basePlanet = nullptr;  // an own planet with a starbase and a mass driver
  TListObject* fleet = nullptr;       // an own fleet with a route
  TListObject* mergeFleet = nullptr;  // an own fleet with another one at its place
  auto selectPlanet = [&] { MainWindow()->SelectOwnObject(planet, true); };
  auto selectFleet = [&] { MainWindow()->SelectOwnObject(fleet, true); };
  auto leaveOpen = [](QWidget*) {};

  std::vector<TStop> stops;
  auto add = [&stops](TStop s) { stops.push_back(std::move(s)); };
  // The command pages' stops (and what they open that goes with them), taken
  // again at the main window's initial size.
  std::vector<size_t> pageStops;
  auto addPage = [&stops, &pageStops](TStop s) {
    stops.push_back(std::move(s));
    pageStops.push_back(stops.size() - 1);
  };

  // The main menu.
  add({"FServers", Menu("MainFileServers"), TopModal<TFServers>()});
  add({"FRaceWizard", Menu("MainFileRaceWizard"), TopModal<TFRaceWizard>(), nullptr, nullptr, {}, [](QWidget*) {
         return RaceWizard()->WizardTabs;
       }});
  add({"FFind", Menu("MainViewFind"), TopModal<TFFind>(), nullptr, nullptr, {"lbFound"}});
  add({"FTechnology", Menu("MainViewTechnologies"), TopModal<TFTechnology>()});
  add({"FBattle-List", Menu("MainViewBattle"), TopModal<TFBattle>(), nullptr, leaveOpen});
  add({"FBattle-Board",
       [] {
         const auto found = BattleViewer()->fBattleList->findItems("13000.BTL", Qt::MatchExactly);
         if (!found.isEmpty()) BattleViewer()->fBattleList->setCurrentItem(found[0]);
         BattleViewer()->bnOpen->click();
       },
       [] {
         return BattleViewer()->isVisible() && BattleViewer()->BBoardTabs->currentIndex() == 1 ? BattleViewer()
                                                                                               : nullptr;
       }});
  // The tables, then their columns at the right end, scrolled to.
  using TTableOf = TObjectTableWindow* (*)();
  const auto scrolledRight = [](TTableOf table) -> std::function<QWidget*()> {
    return [table]() -> QWidget* {
      TObjectTableWindow* window = table();
      QScrollBar* bar = window != nullptr ? window->Grid->horizontalScrollBar() : nullptr;
      return bar != nullptr && window->isVisible() && bar->value() == bar->maximum() ? window : nullptr;
    };
  };
  const auto scrollRight = [](TTableOf table) -> std::function<void()> {
    return [table] {
      if (TObjectTableWindow* window = table()) {
        QScrollBar* bar = window->Grid->horizontalScrollBar();
        bar->setValue(bar->maximum());
      }
    };
  };
  const TTableOf planets = [] { return static_cast<TObjectTableWindow*>(PlanetTable()); };
  const TTableOf fleets = [] { return static_cast<TObjectTableWindow*>(FleetTable()); };
  const TTableOf others = [] { return static_cast<TObjectTableWindow*>(OtherTable()); };
  add({"FPlanetTable", Menu("MainViewPlanets"), Visible<TFPlanetTable>(), nullptr, leaveOpen});
  add({"FPlanetTable-Right", scrollRight(planets), scrolledRight(planets)});
  add({"FFleetTable", Menu("MainViewFleets"), Visible<TFFleetTable>(), nullptr, leaveOpen});
  add({"FFleetTable-Right", scrollRight(fleets), scrolledRight(fleets)});
  add({"FOtherTable", Menu("MainViewOther"), Visible<TFOtherTable>(), nullptr, leaveOpen});
  add({"FOtherTable-Right", scrollRight(others), scrolledRight(others)});
  add({"FScore", Menu("MainViewScore"), TopModal<TFScore>()});
  add({"FRaceWizard-View", Menu("MainViewRace"), TopModal<TFRaceWizard>(), nullptr, nullptr, {}, [](QWidget*) {
         return RaceWizard()->WizardTabs;
       }});
  add({"FCmdDesign", Menu("MainCommandDesign"), TopModal<TFCmdDesign>(), nullptr, leaveOpen});
  add({"FEditDesign",
       [] {
         // A copy of the first own ship design goes to the editor.
         for (QTreeWidgetItemIterator it(DesignWindow()->trTech); *it; ++it) {
           const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
           if ((data >> 16 & 0xFF) == 255 && (data >> 24) != 255 && (data & 0xFF) == self) {
             DesignWindow()->trTech->setCurrentItem(*it);
             break;
           }
         }
         DesignWindow()->bnCopy->click();
       },
       [] {
         return QApplication::activeModalWidget() != DesignWindow() ? QApplication::activeModalWidget() : nullptr;
       }});
  add({"FDesignAliace", [] { DesignWindow()->bnAliace->click(); },
       [] { return QApplication::activeModalWidget() != DesignWindow() ? QApplication::activeModalWidget() : nullptr; },
       nullptr,
       [](QWidget* w) {
         CloseWindow(w);
         DesignWindow()->close();
       }});
  add({"FResearch", Menu("MainCommandResearch"), TopModal<TFResearch>()});
  add({"FPlayerRel", Menu("MainCommandPlayerRelations"), TopModal<TFPlayerRel>()});
  add({"FParams", Menu("MainCommandChgPrm"), TopModal<TFParams>(), nullptr, nullptr, {}, [](QWidget*) {
         return ParamsWindow()->ParamsTabs;
       }});
  add({"FAbout",
       Menu("MainHelpAbout"),
       [] { return AboutBox() != nullptr && AboutBox()->isVisible() ? AboutBox() : nullptr; },
       nullptr,
       nullptr,
       {},
       [](QWidget*) { return AboutBox()->AboutTabs; }});
  add({"FHelp", Menu("MainHelpIntroduction"), Visible<THelpWindow>()});

  // The map's tool bar.
  add({"DlgGreed", Bar("bnScannerGreed"), TopModal<TDlgGreed>()});
  add({"DlgScanner", Bar("bnScannerRange"), TopModal<TDlgScanner>()});
  add({"DlgPath", Bar("bnScannerPaths"), TopModal<TDlgPath>()});
  add({"DlgMField", Bar("bnScannerBlowMine"), TopModal<TDlgMField>()});
  add({"DlgFMarker", Bar("bnScannerMarker"), TopModal<TDlgFMarker>()});
  add({"DlgFSMove", Bar("bnScannerSelfMove"), TopModal<TDlgFSMove>()});
  add({"DlgSelfFleets", Bar("bnScannerSelfDesign"), TopModal<TDlgSelfFleets>()});
  add({"DlgFAMove", Bar("bnScannerAlienMove"), TopModal<TDlgFAMove>()});
  add({"DlgEnemyFleets", Bar("bnScannerAlienClass"), TopModal<TDlgEnemyFleets>()});
  add({"DlgFRace", Bar("bnScannerRaces"), TopModal<TDlgFRace>()});
  add({"FMRefresh", Bar("bnScannerMRefresh"), TopModal<TFMRefresh>()});

  // The keys: the production queue and its dialogs, the command pages.
  add({"FProductQueue",
       [&] {
         MainWindow()->SelectOwnObject(basePlanet != nullptr ? basePlanet : planet, true);
         Keys(Qt::Key_Q, Qt::ControlModifier)();
       },
       TopModal<TFProductQueue>(), nullptr, leaveOpen});
  add({"FProductQueue-Status", [] { QueueEditor()->bnPlanetStatus->click(); },
       [] { return QueueEditor()->pnPlanetInfo->isVisible() ? QueueEditor() : nullptr; }, nullptr,
       [](QWidget*) { QueueEditor()->bnPlanetStatus->click(); }});
  // An item sent on by the mass driver asks for its target planet.
  auto pickerSeen = std::make_shared<bool>(false);
  // Its Exit button and its no-target text (shown while the number is empty).
  auto pickerTexts = std::make_shared<std::vector<QString>>();
  add({"FSetDirect",
       [pickerSeen] {
         std::vector<uint32_t> items;
         for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it; ++it) {
           const uint32_t data = (*it)->data(0, Qt::UserRole).toUInt();
           if (NodeList(data) == 0 && NodeCategory(data) == 18 && NodeIndex(data) != 255) items.push_back(data);
         }
         for (uint32_t data : items) {
           if (*pickerSeen) break;
           for (QTreeWidgetItemIterator it(QueueEditor()->trTech); *it; ++it)
             if ((*it)->data(0, Qt::UserRole).toUInt() == data) {
               QueueEditor()->trTech->setCurrentItem(*it);
               QueueEditor()->bnAddClick(0);
               break;
             }
         }
       },
       [pickerSeen, pickerTexts]() -> QWidget* {
         auto* picker = qobject_cast<TFSetDirect*>(QApplication::activeModalWidget());
         if (picker != nullptr && !*pickerSeen)
           *pickerTexts = {picker->bnExit->text(), picker->sName->text(), picker->eIdPlanet->text(),
                           Platform::ControlText("FResearch", "bnExit"),
                           Platform::ControlText("FPlanetProduct", "sDirDisable")};
         if (picker != nullptr) *pickerSeen = true;
         return picker;
       }});
  // No template is chosen yet: its item list is empty.
  add({"FPQTemplate",
       [] { QueueEditor()->bnTemplate->click(); },
       [] { return QApplication::activeModalWidget() != QueueEditor() ? QApplication::activeModalWidget() : nullptr; },
       nullptr,
       [](QWidget* w) {
         CloseWindow(w);
         QueueEditor()->close();
       },
       {"lbQueue"}});
  addPage({"tsActionNeighbours", Keys(Qt::Key_W, Qt::ControlModifier), Page(&TFMain::tsActionNeighbours), MainWindow,
           leaveOpen});
  addPage(
      {"tsActionEvents", Keys(Qt::Key_Z, Qt::ControlModifier), Page(&TFMain::tsActionEvents), MainWindow, leaveOpen});
  addPage({"tsActionMail", Keys(Qt::Key_X, Qt::ControlModifier), Page(&TFMain::tsActionMail), MainWindow, leaveOpen});
  addPage({"tsActionPlanet",
           [&] {
             selectPlanet();
             Keys(Qt::Key_A, Qt::ControlModifier)();
           },
           Page(&TFMain::tsActionPlanet), MainWindow, leaveOpen});
  // Something else at an own planet's point focused (a click there goes round
  // what lies at the point), then Ctrl+A: the planet's page, under a header
  // that names the planet.
  auto company = std::make_shared<std::pair<TListObject*, TListObject*>>();
  addPage({"tsActionPlanet-Focused",
           [company] {
             *company = {};
             for (TListObject* o : WorldObjects()) {
               if (o->Type() != otPlanet || o->Object.IdOwner != DemoGalaxy::SelfNumber || o->Neighbours == nullptr)
                 continue;
               for (TListObject* other : o->Neighbours->Objects())
                 if (other != o && other->Type() != otPlanet) *company = {o, other};
               if (company->first != nullptr) break;
             }
             if (company->first == nullptr) return;
             MainWindow()->SelectOwnObject(company->first, true);
             MainWindow()->FocusMapObject(company->second, false);
             Keys(Qt::Key_A, Qt::ControlModifier)();
           },
           [company]() -> QWidget* {
             return company->first != nullptr && Game::World().MapFocus == company->first &&
                            MainWindow()->CurrentCommandPage == MainWindow()->tsActionPlanet &&
                            MainWindow()->tsActionObject->isVisible()
                        ? Frame().FMain
                        : nullptr;
           },
           MainWindow, leaveOpen});
  addPage({"tsFleetTasks",
           [&] {
             selectFleet();
             Keys(Qt::Key_A, Qt::ControlModifier)();
           },
           Page(&TFMain::tsFleetTasks), MainWindow, leaveOpen});
  // The task type pages of the route's second line, and the transport
  // task's template window.
  auto line = [] {
    auto* lines = MainWindow()->findChild<QListWidget*>("pnCmdFT_lbWPs");
    if (lines == nullptr || lines->count() < 2) return;
    lines->setCurrentRow(1);
    Q_EMIT lines->itemClicked(lines->item(1));
  };
  auto choose = [](int type) {
    auto* types = MainWindow()->findChild<QComboBox*>("pnCmdFT_cbTaskType");
    if (types == nullptr || type >= types->count()) return;
    types->setCurrentIndex(type);
    Q_EMIT types->activated(type);
  };
  for (int type = wtNoTask; type <= wtBombPlanet; ++type)
    addPage({"pnCmdFT-Task" + std::to_string(type),
             [line, choose, type] {
               line();
               choose(type);
             },
             [type]() -> QWidget* {
               auto* types = MainWindow()->findChild<QComboBox*>("pnCmdFT_cbTaskType");
               return MainWindow()->CurrentCommandPage == MainWindow()->tsFleetTasks && types != nullptr &&
                              types->isVisible() && types->currentIndex() == type
                          ? MainWindow()->tsActionObject
                          : nullptr;
             },
             MainWindow, leaveOpen});
  addPage({"FTaskTempl",
           [line, choose] {
             line();
             choose(wtTransport);
             MainWindow()->findChild<QToolButton*>("pnCmdFT_bnTemplate")->click();
             QAction* window = nullptr;
             for (QAction* a : MainWindow()->MTemplate->actions())
               if (a->data().toInt() == TemplateTagWindow) window = a;
             MainWindow()->MTemplate->close();
             if (window != nullptr) window->trigger();
           },
           [] { return QApplication::activeModalWidget(); }, nullptr,
           [](QWidget* w) {
             CloseWindow(w);
             // The route goes back as the server has it.
             QTimer::singleShot(0, qApp, [] {
               if (auto* cancel = MainWindow()->findChild<QPushButton*>("bnCancel_Tasks");
                   cancel && cancel->isEnabled())
                 cancel->click();
             });
           }});
  // The fleet pages of a fleet that shares its place with another own fleet.
  addPage({"tsFleetItems",
           [&] {
             MainWindow()->SelectOwnObject(mergeFleet, true);
             Keys(Qt::Key_D, Qt::ControlModifier)();
           },
           Page(&TFMain::tsFleetItems), MainWindow, leaveOpen});
  add({"FRename", [] { MainWindow()->findChild<QPushButton*>("pnCmdFI_bnRename")->click(); },
       [] { return QApplication::activeModalWidget(); }});
  add({"FBattlePlane",
       [] {
         auto* plan = MainWindow()->findChild<QComboBox*>("pnCmdFI_cbBPlan");
         plan->setCurrentIndex(2);
         Q_EMIT plan->activated(2);
       },
       [] { return QApplication::activeModalWidget(); }});
  addPage({"tsFleetMerge", Keys(Qt::Key_R, Qt::ControlModifier), Page(&TFMain::tsFleetMerge), MainWindow, leaveOpen});
  // Nothing is split off yet: the new fleet's list is empty.
  addPage({"tsFleetSplit",
           Keys(Qt::Key_E, Qt::ControlModifier),
           Page(&TFMain::tsFleetSplit),
           MainWindow,
           leaveOpen,
           {"pnCmdFS_lbNewFleet"}});
  add({"FMemo", [] { MainWindow()->bnCmdMemo->click(); }, [] { return QApplication::activeModalWidget(); }});

  // The summary panels: a click on each kind of object on the map.
  struct TKind {
    const char* name;
    std::function<bool(const TListObject&)> matches;
    uint8_t panel;
  };
  const std::vector<TKind> kinds = {
      {"pnSumPT-Own",
       [](const TListObject& o) {
         return o.Type() == otPlanet && o.Object.IdOwner == self && static_cast<const TPlanet&>(o).StarBase == nullptr;
       },
       otPlanet},
      {"pnSumPT-Foreign",
       [](const TListObject& o) {
         return o.Type() == otPlanet && o.Object.IdOwner != self && o.Object.IdOwner != 0 && o.LastUpdate != 0;
       },
       otPlanet},
      {"pnSumPT-Unowned",
       [](const TListObject& o) { return o.Type() == otPlanet && o.Object.IdOwner == 0 && o.LastUpdate != 0; },
       otPlanet},
      {"pnSumFT-Own", [](const TListObject& o) { return o.Type() == otFleet && o.Object.IdOwner == self; }, otFleet},
      {"pnSumFT-Foreign", [](const TListObject& o) { return o.Type() == otFleet && o.Object.IdOwner != self; },
       otFleet},
      {"pnSumGT", [](const TListObject& o) { return o.Type() == otWormhole; }, otWormhole},
      {"pnSumMF", [](const TListObject& o) { return o.Type() == otMineField; }, otMineField},
      {"pnSumDR", [](const TListObject& o) { return o.Type() == otDebris; }, otDebris},
      {"pnSumMP", [](const TListObject& o) { return o.Type() == otMineralPacket; }, otMineralPacket},
      {"pnSumMR", [](const TListObject& o) { return o.Type() == otMarker; }, otMarker},
      {"pnSumBT", [](const TListObject& o) { return o.Type() == otBattle; }, otBattle},
  };
  for (const TKind& kind : kinds) {
    auto target = std::make_shared<TListObject*>(nullptr);
    add({kind.name,
         [kind, target] {
           InterfaceFlags &= ~static_cast<uint32_t>(vfStarbaseSummary);
           *target = FirstObject(kind.matches);
           ClickOnMap(*target);
         },
         [kind, target]() -> QWidget* {
           QWidget* panel = MainWindow()->SummaryPanelByType[kind.panel];
           return *target != nullptr && Game::World().MapFocus == *target &&
                          MainWindow()->CurrentSummaryPanel == panel && panel->isVisible()
                      ? panel
                      : nullptr;
         },
         MainWindow, leaveOpen});
  }
  // The fleet's picture: a left click gives its hint, a right click on a
  // fleet of one design the design's preview.
  add({"FHintInfo-Fleet",
       [&] {
         ClickOnMap(fleet);
         Click(MainWindow()->imgCmdObj);
       },
       [] { return QApplication::activeModalWidget(); }});
  // A right click on the picture: a fleet of one design shows the design, one
  // of more lists them in a pop-up menu first.
  // The menu names the designs as they are: the scout's '&' is no shortcut.
  auto compositionItems = std::make_shared<std::vector<QString>>();
  add({"FDesignPreview",
       [&, compositionItems] {
         ClickOnMap(mergeFleet);
         Click(MainWindow()->imgCmdObj, QPoint(4, 4), Qt::RightButton);
         if (MainWindow()->MComposition->isVisible() && !MainWindow()->MComposition->actions().isEmpty()) {
           for (QAction* item : MainWindow()->MComposition->actions()) compositionItems->push_back(item->text());
           QAction* first = MainWindow()->MComposition->actions().first();
           MainWindow()->MComposition->close();
           first->trigger();
         }
       },
       [] { return QApplication::activeModalWidget(); }});
  // An own marker's panel sends it to other races.
  add({"pnSumMR-Own",
       [] {
         ClickOnMap(FirstObject([](const TListObject& o) { return o.Type() == otMarker && o.Object.IdOwner == self; }));
       },
       []() -> QWidget* {
         QWidget* panel = MainWindow()->SummaryPanelByType[otMarker];
         return Game::World().MapFocus != nullptr && Game::World().MapFocus->Type() == otMarker &&
                        Game::World().MapFocus->Object.IdOwner == self && MainWindow()->CurrentSummaryPanel == panel &&
                        panel->isVisible()
                    ? panel
                    : nullptr;
       },
       MainWindow, leaveOpen});
  add({"FSendM2R", [] { MainWindow()->findChild<QToolButton*>("pnSumMR_bnSend2Race")->click(); },
       [] { return QApplication::activeModalWidget(); }});
  // The starbase through the planet panel's button, its mass driver's
  // preview and its limit.
  add({"pnSumSB",
       [&] {
         InterfaceFlags &= ~static_cast<uint32_t>(vfStarbaseSummary);
         ClickOnMap(basePlanet);
         MainWindow()->pnSumPTShowSB->click();
       },
       [&]() -> QWidget* {
         QWidget* panel = MainWindow()->SummaryPanelByType[0];
         return basePlanet != nullptr && Game::World().MapFocus == basePlanet &&
                        MainWindow()->CurrentSummaryPanel == panel && panel->isVisible()
                    ? panel
                    : nullptr;
       },
       MainWindow, leaveOpen});
  add({"FTechPreview", [] { Click(MainWindow()->findChild<QGroupBox*>("pnSumSB_gbMassDrv"), QPoint(100, 8)); },
       [] { return QApplication::activeModalWidget(); }});
  add({"FMDLimit", [] { Click(MainWindow()->findChild<QLabel*>("pnSumSB_vMDLimit")); },
       [] { return QApplication::activeModalWidget(); }});
  // The hint of the focused planet's race.
  add({"FHintInfo-Race", [] { Click(MainWindow()->imgCmdRace); }, [] { return QApplication::activeModalWidget(); }});
  // The summary header of the fleet named after the scout design: a name
  // longer than the header has room for, shown from its start.
  add({"pnSummaryWrap-LongName", [&] { ClickOnMap(mergeFleet); },
       [&]() -> QWidget* {
         return mergeFleet != nullptr && Game::World().MapFocus == mergeFleet && MainWindow()->eCmdObjName->isVisible()
                    ? MainWindow()->pnSummaryWrap
                    : nullptr;
       },
       nullptr, leaveOpen});

  // The main window as a window manager that ignores maximising shows it:
  // its initial width at the least height it keeps (903 x 586, its menu bar
  // included), and the command pages again; the command area as a whole first.
  static constexpr QSize kInitialWindow(903, 586);
  add({"pnCommand-Initial",
       [] {
         MainWindow()->setWindowState(Qt::WindowNoState);
         MainWindow()->resize(kInitialWindow);
       },
       []() -> QWidget* {
         return !MainWindow()->isMaximized() && MainWindow()->size() == kInitialWindow &&
                        MainWindow()->pnCommand->isVisible()
                    ? MainWindow()->pnCommand
                    : nullptr;
       },
       MainWindow, leaveOpen});
  for (size_t i : std::vector<size_t>(pageStops)) {
    TStop again = stops[i];
    again.name += "-Initial";
    add(std::move(again));
  }

  // The run: the stops in order, each looked at once it is up.
  struct {
    bool ready = false;
    size_t at = 0;
    int phase = 0;  // 0 open, 1 wait for it, 2 wait for it to close
    int ticks = 0;
    int page = 0;
    QPointer<QWidget> window;
    std::vector<std::string> faults;
    std::vector<std::string> toured;
    std::set<std::string> namesShown;
  } tour;
  auto report = [&tour](const std::string& stop, const std::string& what) {
    tour.faults.push_back(stop + ": " + what);
  };
  auto shoot = [this](QWidget* what, const std::string& name) {
    QApplication::processEvents();
    what->grab().save(QString::fromStdString(pictures + "/" + name + ".png"));
  };

  TWatch run;
  run.limit = std::chrono::seconds(110);
  run.program = "orvane_tour_e2e";
  run.plays = [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) == nullptr; };
  run.closeWindows = [] {
    for (int i = 0; i < 8; ++i) {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) break;
      CloseWindow(modal);
      QApplication::processEvents();
    }
  };
  run.step = [&](const std::function<void()>& finish) {
    if (!tour.ready) {
      if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || !(Server().UniverseState & usLoaded) ||
          TestSupport::MissingGalaxyObjects(server->Galaxy()) != 0 || !ClientIsLive() ||
          MapState().BackBuffer == nullptr || MapState().BackBuffer->IntroMode ||
          !fs::exists(std::string(GamePath.c_str()) + "/13000.BTL"))
        return;
      planet = FirstObject([](const TListObject& o) {
        return o.Type() == otPlanet && o.Object.IdOwner == self && static_cast<const TPlanet&>(o).StarBase == nullptr;
      });
      basePlanet = FirstObject([](const TListObject& o) {
        return o.Type() == otPlanet && o.Object.IdOwner == self && static_cast<const TPlanet&>(o).StarBase != nullptr &&
               (static_cast<const TPlanet&>(o).Planet.Flags & plMassDriver);
      });
      // An own fleet with a route of more than its place.
      fleet = FirstObject([](const TListObject& o) {
        return o.Type() == otFleet && o.Object.IdOwner == self && static_cast<const TFleet&>(o).WayPointCount() >= 2;
      });
      // One named after the scout design, whose name looks like markup, of
      // more than one ship group (its composition pops up as a menu).
      auto sharesItsPlace = [](const TListObject& o) {
        if (o.Type() != otFleet || o.Object.IdOwner != self || o.Neighbours == nullptr) return false;
        for (TListObject* other : o.Neighbours->Objects())
          if (other != &o && other->Type() == otFleet && other->Object.IdOwner == self) return true;
        return false;
      };
      mergeFleet = FirstObject([&](const TListObject& o) {
        return sharesItsPlace(o) && static_cast<const TFleet&>(o).Groups.size() > 1 &&
               QString::fromLatin1(o.GetName().c_str()).contains(HostileName());
      });
      if (mergeFleet == nullptr) mergeFleet = FirstObject(sharesItsPlace);
      if (mergeFleet == nullptr) mergeFleet = fleet;
      if (planet == nullptr || fleet == nullptr) return;
      if (MainWindow()->pnCommand->isHidden()) MainWindow()->bnScannerCmd->click();
      shoot(MainWindow(), "FMain");
      tour.ready = true;
      return;
    }
    if (tour.at == stops.size()) return finish();
    TStop& stop = stops[tour.at];
    switch (tour.phase) {
      case 0:
        tour.phase = 1;
        tour.ticks = 0;
        tour.page = 0;
        tour.window = nullptr;
        QTimer::singleShot(0, qApp, stop.open);
        return;
      case 1: {
        ++tour.ticks;
        QWidget* window = stop.shown();
        if (window == nullptr) {
          if (tour.ticks < 100) return;
          QWidget* modal = QApplication::activeModalWidget();
          report(stop.name,
                 std::string("not reached (page ") +
                     (MainWindow()->CurrentCommandPage ? MainWindow()->CurrentCommandPage->objectName().toStdString()
                                                       : std::string("none")) +
                     ", selected type " +
                     std::to_string(
                         Game::World().SelectedObject ? static_cast<int>(Game::World().SelectedObject->Type()) : -1) +
                     ", focus type " +
                     std::to_string(Game::World().MapFocus ? static_cast<int>(Game::World().MapFocus->Type()) : -1) +
                     ", modal " + (modal ? NameOf(modal) : std::string("none")) + ")");
          tour.phase = 2;
          tour.ticks = 0;
          return;
        }
        tour.window = window;
        QTabWidget* pages = stop.pages ? stop.pages(window) : nullptr;
        if (pages != nullptr && pages->currentIndex() != tour.page) pages->setCurrentIndex(tour.page);
        // A moment for what the window asks of the model, then the look;
        // until it is clean or its time is up.
        if (tour.ticks < 2) return;
        std::vector<std::string> faults = Look(window, stop.mayBeEmpty, &tour.namesShown);
        for (const std::vector<std::string>& more :
             {LookAtCells(window), LookAtTitle(window), LookAtNeighbours(window)})
          faults.insert(faults.end(), more.begin(), more.end());
        if (window == MainWindow()->pnCommand || MainWindow()->pnCommand->isAncestorOf(window))
          for (const std::string& f : LookInCommandArea(window)) faults.push_back(f);
        if (!faults.empty() && tour.ticks < 30) return;
        const std::string name = stop.name + (pages != nullptr ? "-" + std::to_string(tour.page + 1) : "");
        for (const std::string& f : faults) report(name, f);
        shoot(stop.picture ? stop.picture() : window, name);
        tour.toured.push_back(name);
        if (pages != nullptr && ++tour.page < pages->count()) {
          tour.ticks = 0;
          return;
        }
        tour.phase = 2;
        tour.ticks = 0;
        QTimer::singleShot(0, qApp, [&stop, shownWindow = QPointer<QWidget>(window)] {
          if (shownWindow == nullptr) return;
          if (stop.close) stop.close(shownWindow);
          else PressEscape(shownWindow);
        });
        return;
      }
      default:
        // Closed (or given up on): the next stop. A window closed by the
        // tour itself closes on Escape, as the player closes it.
        if (tour.window != nullptr && tour.window->isVisible() && stop.close == nullptr) {
          if (++tour.ticks < 40) return;
          report(stop.name, "Escape does not close it");
          CloseWindow(tour.window);
        }
        tour.phase = 0;
        ++tour.at;
        return;
    }
  };
  // The start: the language chosen in its dialog, the repair dialog left
  // with Continue.
  std::vector<std::string> startWindows;
  const auto start = [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* choice = qobject_cast<TDlgChoiceLang*>(modal);
    auto* repair = qobject_cast<TFRepairFiles*>(modal);
    if (choice == nullptr && repair == nullptr) return;
    const std::string name = choice != nullptr ? "DlgChoiceLang" : "FRepairFiles";
    if (std::find(startWindows.begin(), startWindows.end(), name) != startWindows.end()) return;
    startWindows.push_back(name);
    for (const std::string& f : Look(modal, {})) report(name, f);
    for (const std::string& f : LookAtTitle(modal)) report(name, f);
    shoot(modal, name);
    tour.toured.push_back(name);
    if (choice != nullptr) {
      // The shipped list names English first, then Russian.
      choice->lbLanguage->setCurrentRow(language == "RUS" ? 1 : 0);
      QTimer::singleShot(0, choice->bnOK, &QPushButton::click);
    } else {
      QTimer::singleShot(0, repair->bnContinue, &QPushButton::click);
    }
  };
  EXPECT_EQ(RunWithStart(run, start), 0);
  EXPECT_EQ(startWindows, (std::vector<std::string>{"DlgChoiceLang", "FRepairFiles"}));
  ASSERT_TRUE(tour.ready) << "the game never came up";
  EXPECT_EQ(tour.at, stops.size()) << "the tour stopped at " << (tour.at < stops.size() ? stops[tour.at].name : "");
  std::string faults;
  for (const std::string& f : tour.faults) faults += "\n  " + f;
  EXPECT_TRUE(tour.faults.empty()) << language << ":" << faults;
  std::string boxes;
  for (const std::string& m : run.modals) boxes += " " + m;
  EXPECT_TRUE(run.modals.empty()) << "boxes nobody asked for:" << boxes;
  std::string toured;
  for (const std::string& t : tour.toured) toured += " " + t;
  RecordProperty("toured", toured);

  // The scout design's name, which looks like markup, was shown as it is on
  // the labels of the fleet's pages, its note and the design's summary (the
  // looks above fault any label that read it as markup and any caption that
  // took its '&' for a shortcut), and in the fleet's composition menu.
  std::string shown;
  for (const std::string& n : tour.namesShown) shown += " " + n;
  for (const char* control : {"pnCmdFM_sInfoMerge", "pnCmdFS_sOldFleet", "sName", "vName", "eCmdObjName"})
    EXPECT_TRUE(tour.namesShown.count(control)) << control << " never showed the name; shown by:" << shown;
  ASSERT_FALSE(compositionItems->empty()) << "the composition menu never came up";
  bool nameInMenu = false;
  for (const QString& item : *compositionItems) {
    EXPECT_FALSE(item.contains(HostileName())) << item.toStdString();
    nameInMenu = nameInMenu || item.contains(HostileCaption());
  }
  EXPECT_TRUE(nameInMenu);

  // The planet number picker's texts are the research window's Exit and the
  // production window's no-target text of this language.
  ASSERT_EQ(pickerTexts->size(), 5u) << "the planet number picker never came up";
  const QString exit = (*pickerTexts)[3], noTarget = (*pickerTexts)[4];
  EXPECT_FALSE(exit.isEmpty());
  EXPECT_FALSE(noTarget.isEmpty());
  EXPECT_EQ((*pickerTexts)[0].toStdString(), exit.toStdString());
  EXPECT_TRUE((*pickerTexts)[2].isEmpty());
  EXPECT_EQ((*pickerTexts)[1].toStdString(), noTarget.toStdString());
}

TEST_F(EnglishTour, EveryWindowShowsItsDataUncut) { Tour(); }
TEST_F(RussianTour, EveryWindowShowsItsDataUncut) { Tour(); }

// Every window's texts exist in both languages: a key of one language's
// "CONTROLS.TXT" missing from the other's would leave that control without
// its caption there.
TEST(ControlTexts, BothLanguagesNameTheSameControls) {
  const std::string source = ORVANE_SOURCE_DIR;
  Platform::TIniFile english(source + "/data/TEXT/ENG/CONTROLS.TXT");
  Platform::TIniFile russian(source + "/data-cp1251/TEXT/RUS/CONTROLS.TXT");
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  auto keysOf = [&lower](Platform::TIniFile& file) {
    std::map<std::string, std::set<std::string>> out;
    for (const std::string& section : file.ReadSections())
      for (const std::string& key : file.ReadSection(section)) out[lower(section)].insert(lower(key));
    return out;
  };
  const auto eng = keysOf(english);
  const auto rus = keysOf(russian);
  ASSERT_GT(eng.size(), 20u);
  std::string differences;
  for (const auto& [a, b, which] : {std::tuple(&eng, &rus, "Russian"), std::tuple(&rus, &eng, "English")})
    for (const auto& [section, keys] : *a) {
      const auto other = b->find(section);
      for (const std::string& key : keys)
        if (other == b->end() || !other->second.count(key))
          differences += std::string("\n  ") + which + " lacks [" + section + "] " + key;
    }
  EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
