/*
 * Publishes the newest buffer globally and clears the pointer when that buffer dies.
 */
#include "client/ui/main/backbuffer.h"

namespace Game {

TBackBuffer* BackBuffer = nullptr;

TBackBuffer::TBackBuffer(void*) { BackBuffer = this; }

TBackBuffer::~TBackBuffer() {
  if (BackBuffer == this) BackBuffer = nullptr;
}

}  // namespace Game
