// The main window's status bar: a row of panels of set widths, each a plain
// text or drawn by its owner, or one simple panel across the whole bar.
#pragma once
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace Game {

class TStatusPanels : public QWidget {
  Q_OBJECT

 public:
  using TDrawPanel = std::function<void(int panel, QPainter& painter, const QRect& rect)>;

  TStatusPanels(QWidget* parent, const std::vector<int>& widths);

  int PanelCount() const { return static_cast<int>(m_Panels.size()); }
  int PanelWidth(int i) const;
  void SetPanelWidth(int i, int width);
  QString PanelText(int i) const;
  // Repaints what the change of text changes: inside the panel's bevel, from
  // the first glyph that is not the same on (ChangedRect).
  void SetPanelText(int i, const QString& text);
  bool OwnerDrawn(int i) const;
  void SetOwnerDrawn(int i, bool ownerDrawn);
  void SetBevel(int i, bool bevel);

  // One simple panel (empty) instead of the row of panels.
  void SetSimplePanel(bool simple);
  bool SimplePanel() const { return m_Simple; }

  void SetDrawPanel(TDrawPanel draw) { m_Draw = std::move(draw); }
  QRect PanelRect(int i) const;
  // The width a panel needs to show the text whole in the bar's font: the
  // text, the bevel and the margins round it.
  int WidthFor(const QString& text) const;
  // The text as the panel shows it: whole when it fits, else cut at the end
  // with an ellipsis. The mouse over a cut panel shows the whole text as a tip.
  QString ShownText(int i) const;
  // The panel under a point of the bar, -1 for none (or the simple panel).
  int PanelAt(const QPoint& point) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // What a panel's new text changes of the bar against its old one.
  QRect ChangedRect(int i, const QString& old);
  struct TPanel {
    int width;
    QString text;
    bool ownerDrawn = false;
    bool bevel = true;
    // The widths of the beginnings of its text that changes left as they
    // were, the last measured first.
    std::vector<std::pair<QString, int>> keptWidths{};
  };
  static constexpr size_t kKeptWidths = 4;
  // The width of a beginning of the panel's text, kept (keptWidths).
  int KeptWidth(TPanel& panel, QStringView kept);
  std::vector<TPanel> m_Panels;
  // The font the kept widths were measured in, and an ellipsis's width in it.
  QFont m_MeasuredFont;
  int m_EllipsisWidth = 0;
  bool m_Simple = false;
  TDrawPanel m_Draw;
};

}  // namespace Game
