// The client's entry point.
#include "client/foundation/forms/winmain.h"

int main(int argc, char** argv) { return Game::WinMain(argc, argv); }
