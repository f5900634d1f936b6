// How the windows' pictures reach the X server.
#pragma once

namespace Platform {

// Before the application object is made: the toolkit sends repaints to the X
// server through the connection, not through shared memory, unless the
// environment already chose (QT_XCB_NO_MITSHM). A client left alone repaints
// small pieces often: the focus marker's blink, the status bar's clock. Over
// shared memory the toolkit cannot draw again where the server may still be
// reading its last picture, so each blink waits for a round trip to the
// server, which wakes three threads; through the connection a piece that
// small is sent with its request, and a whole window's picture costs well
// under a millisecond more. Answers whether this call made the choice.
bool PrepareDisplayLink();

}  // namespace Platform
