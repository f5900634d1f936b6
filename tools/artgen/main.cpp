// artgen <program folder> <resource folder>
// Draws every picture and synthesises every sound the client ships: pictures
// into <program folder>/IMAGES, sounds into <program folder>/SOUNDS, and the
// bitmap, cursor, icon and data resources with their Qt resource list into
// <resource folder>.
#include <QDir>
#include <cstdio>
#include <string>

#include "artgen.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artgen <program folder> <resource folder>\n");
    return 2;
  }
  const std::string program = argv[1];
  const std::string resources = argv[2];
  ArtGen::Folders f{program + "/IMAGES",    program + "/SOUNDS",  resources + "/bitmaps",
                    resources + "/cursors", resources + "/icons", resources + "/rcdata"};
  for (const std::string& folder : {f.images, f.sounds, f.bitmaps, f.cursors, f.icons, f.rcdata}) {
    if (!QDir().mkpath(QString::fromStdString(folder))) {
      std::fprintf(stderr, "artgen: cannot create %s\n", folder.c_str());
      return 1;
    }
  }
  struct Step {
    const char* name;
    bool (*run)(const ArtGen::Folders&);
  };
  const Step steps[] = {
      {"planets", ArtGen::MakePlanets},
      {"space", ArtGen::MakeSpace},
      {"technology", ArtGen::MakeTechnology},
      {"slots", ArtGen::MakeSlots},
      {"map sprites", ArtGen::MakeMapSprites},
      {"small bitmaps", ArtGen::MakeSmallBitmaps},
      {"list pictures", ArtGen::MakeListPictures},
      {"cursors and icons", ArtGen::MakeCursorsAndIcons},
      {"sounds", ArtGen::MakeSounds},
      {"about pages", ArtGen::MakeAboutPages},
      {"desktop icons", ArtGen::MakeDesktopIcons},
  };
  for (const Step& step : steps) {
    if (!step.run(f)) {
      std::fprintf(stderr, "artgen: writing the %s failed\n", step.name);
      return 1;
    }
  }
  return 0;
}
