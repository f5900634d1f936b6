// Plays a sound file in the background: the call returns at once and the
// sound plays on the audio device while the program goes on. A sound started
// while another plays replaces it. With no audio device, or a file that
// cannot be read, nothing plays and nothing is reported.
#pragma once

namespace Platform {

// A RIFF wave file; false when it did not start.
bool PlaySoundFileAsync(const char* path);
// Closes the device the player opened (the program end).
void StopSoundFile();

}  // namespace Platform
