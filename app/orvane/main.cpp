// The client's entry point.
#include "orvane/winmain.h"

int main(int argc, char** argv) { return Game::WinMain(argc, argv); }
