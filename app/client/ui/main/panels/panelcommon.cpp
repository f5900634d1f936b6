#include "client/ui/main/panels/panelcommon.h"

#include <QMouseEvent>

#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techdescribe.h"
#include "platform/ini/inifile.h"
#include "platform/ui/qtext.h"
#include "platform/ui/readableink.h"

namespace Game {

namespace {
TSummaryPanelLinks* g_pSummaryPanelLinks = nullptr;
}

TSummaryPanelLinks* SummaryPanelLinks() { return g_pSummaryPanelLinks; }
void SetSummaryPanelLinks(TSummaryPanelLinks* links) { g_pSummaryPanelLinks = links; }

QString PanelText(const TString& text) { return Platform::ToQString(text.c_str()); }
QString PanelText(const char* text) { return Platform::ToQString(text); }

QString ReadPanelText(Platform::TIniFile& texts, std::string_view section, std::string_view key) {
  return Platform::ToQString(texts.ReadString(section, key, "").c_str());
}

QLabel* PanelLabel(QWidget* parent, const char* name, int x, int y, const QColor& colour) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->move(x, y);
  if (colour.isValid()) Platform::SetReadableTextColour(label, colour);
  return label;
}

void SetLabelText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

void SetLabelTextRight(QLabel* label, const QString& text, int right) {
  SetLabelText(label, text);
  label->move(right - label->width(), label->y());
}

void FitLabel(QLabel* label, int width) {
  label->setFont(QFont());
  QFont font = label->font();
  int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  while (label->sizeHint().width() > width && size > 8) {
    font.setPixelSize(--size);
    label->setFont(font);
  }
  label->adjustSize();
}

void PlaceAfter(QWidget* value, const QWidget* caption, int gap) {
  if (gap < 0) gap = caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 2;
  value->move(caption->x() + caption->width() + gap, value->y());
}

void ShowAll(std::initializer_list<QWidget*> widgets, bool shown) {
  for (QWidget* w : widgets) w->setVisible(shown);
}

namespace {

class TPressFilter : public QObject {
 public:
  TPressFilter(QObject* parent, std::function<void(Qt::MouseButton, const QPoint&)> press, std::function<void()> click)
      : QObject(parent), m_Press(std::move(press)), m_Click(std::move(click)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A control with a click of its own keeps the press: it would otherwise
    // reach the control beneath it (a group box's press opens a pop-up).
    if (e->type() == QEvent::MouseButtonPress && m_Click && !m_Press) return true;
    if (e->type() == QEvent::MouseButtonPress && m_Press) {
      auto* mouse = static_cast<QMouseEvent*>(e);
      m_Press(mouse->button(), mouse->globalPosition().toPoint());
    } else if (e->type() == QEvent::MouseButtonRelease && m_Click) {
      auto* mouse = static_cast<QMouseEvent*>(e);
      auto* widget = static_cast<QWidget*>(watched);
      if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) m_Click();
    }
    return false;
  }

 private:
  std::function<void(Qt::MouseButton, const QPoint&)> m_Press;
  std::function<void()> m_Click;
};

}  // namespace

void OnPress(QWidget* widget, std::function<void(Qt::MouseButton, const QPoint&)> handler) {
  widget->installEventFilter(new TPressFilter(widget, std::move(handler), nullptr));
}

void OnClick(QWidget* widget, std::function<void()> handler) {
  widget->installEventFilter(new TPressFilter(widget, nullptr, std::move(handler)));
}

QString CoordinatesText(const TPoint& p) {
  const double units = UnitsPerLightYear();
  if (units <= 0) return QString();
  return QString::asprintf("x:%.3f y:%.3f", p.x / units, p.y / units);
}

QString NoneText() { return PanelText(TechnologyLabels[tlNone]); }

QString WarpLabel(int code) {
  if (code < 0 || code >= lblWayPointWarpCount) return QString();
  return PanelText(lblWayPointWarpF[code]);
}

}  // namespace Game
