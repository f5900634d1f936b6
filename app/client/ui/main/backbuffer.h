// The star map's off-screen buffer and view state. It exists before the main
// window, whose creation draws the intro picture into it, and lives until the
// normal end of the program.
#pragma once
#include <QImage>
#include <cstdint>

#include "client/foundation/base/report.h"

namespace Game {

class TBackBuffer {
 public:
  // The owner is unused (none at start); the buffer publishes itself in BackBuffer.
  explicit TBackBuffer(void* owner = nullptr);
  ~TBackBuffer();
  TBackBuffer(const TBackBuffer&) = delete;
  TBackBuffer& operator=(const TBackBuffer&) = delete;

  QImage& Bitmap() { return m_Bitmap; }

  int32_t Scale = 0;
  double ZoomFactor = 1.0;
  bool IntroMode = false;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  TRect ClientRect = {0, 0, 0, 0};

 private:
  QImage m_Bitmap;
};

// The buffer of the running program; null before it is created and after it is freed.
extern TBackBuffer* BackBuffer;

}  // namespace Game
