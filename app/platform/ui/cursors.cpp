/*
 * Translates cursor numbers into Qt cursors and controls the application-wide override cursor.
 * RegisterCursor fills a map from the program's resources, and CursorByNumber consults it after
 * the standard numbers. SetScreenCursor remembers the current number and keeps Qt's override stack
 * in step with it; TWaitCursor relies on that number to restore the earlier state.
 */
#include "platform/ui/cursors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <map>

#include "platform/gdi/bitmapresources.h"
#include "platform/kernel/report.h"

namespace Platform {

namespace {

// Created at first use, so it does not depend on the order in which static objects are built.
std::map<int, QCursor>& Registered() {
  static std::map<int, QCursor> cursors;
  return cursors;
}

int screenCursor = crDefault;

}  // namespace

bool RegisterCursor(int number, const char* resourceName) {
  QImage picture;
  int hotX = 0;
  int hotY = 0;
  if (!LoadCursorPicture(resourceName, picture, hotX, hotY)) {
    Report("Could not load resource: %s", resourceName ? resourceName : "");
    return false;
  }
  // Registering a number again replaces its cursor.
  Registered()[number] = QCursor(QPixmap::fromImage(picture), hotX, hotY);
  return true;
}

bool RegisterGameCursors() {
  static const char* const names[] = {"ohand", "chand", "phand", "scanner", "add", "empty", "garbage"};
  bool all = true;
  // The call stands before the &&, so the remaining cursors are still registered after one fails.
  // With i = 3, "scanner" gets number 7.
  for (int i = 0; i < 7; ++i) all = RegisterCursor(4 + i, names[i]) && all;
  return all;
}

// Standard numbers are decided first, so a cursor registered under one of them would not be
// returned.
QCursor CursorByNumber(int number) {
  switch (number) {
    case crDefault:
    case crArrow:
      return QCursor(Qt::ArrowCursor);
    case crCross:
      return QCursor(Qt::CrossCursor);
    case crIBeam:
      return QCursor(Qt::IBeamCursor);
    case crSizeAll:
      return QCursor(Qt::SizeAllCursor);
    case crHourGlass:
      return QCursor(Qt::WaitCursor);
    case crDrag:
      return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
      return QCursor(Qt::ForbiddenCursor);
    case crHelp:
      return QCursor(Qt::WhatsThisCursor);
    case crHandPoint:
      return QCursor(Qt::PointingHandCursor);
    default:
      break;
  }
  const auto found = Registered().find(number);
  return found != Registered().end() ? found->second : QCursor(Qt::ArrowCursor);
}

void SetScreenCursor(int number) {
  if (number == screenCursor) return;
  screenCursor = number;
  // Qt keeps override cursors on a stack; all of them are removed, including those set elsewhere,
  // until windows show their own again.
  if (number == crDefault) {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  } else if (QGuiApplication::overrideCursor() != nullptr) {
    // Changing the top entry instead of pushing another keeps the stack from growing with every
    // change.
    QGuiApplication::changeOverrideCursor(CursorByNumber(number));
  } else {
    QGuiApplication::setOverrideCursor(CursorByNumber(number));
  }
}

int ScreenCursor() { return screenCursor; }

// The old number is saved before the body changes it. With nested guards the outer saves 0 and the
// inner saves -11, so the inner one's end changes nothing and the outer one's end brings back 0.
TWaitCursor::TWaitCursor() : m_Saved(ScreenCursor()) { SetScreenCursor(crHourGlass); }

TWaitCursor::~TWaitCursor() { SetScreenCursor(m_Saved); }

QIcon IconResource(const char* name) {
  QImage picture;
  if (!LoadIconPicture(name, picture)) return QIcon();
  return QIcon(QPixmap::fromImage(picture));
}

}  // namespace Platform
