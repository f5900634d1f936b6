#include "orvane/winmain.h"

#include "orvane/gamecontext.h"
#include "orvane/orderlyend.h"
#include "orvane/wiring.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/forms/chlang.h"
#include "client/foundation/forms/repaird.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/labels.h"
#include "client/model/mail/mailtable.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/tablemodels/tablesettings.h"
#include "client/session/forms/universe.h"
#include "client/session/gamefolder.h"
#include "client/session/modelparts.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "client/ui/battle/bboard.h"
#include "client/ui/commands/planet/productiondialogs.h"
#include "client/ui/dialogs/designs/desgview.h"
#include "client/ui/dialogs/designs/tech.h"
#include "client/ui/dialogs/designs/techprev.h"
#include "client/ui/dialogs/designs/vcdesig.h"
#include "client/ui/dialogs/player/about.h"
#include "client/ui/dialogs/player/params.h"
#include "client/ui/dialogs/player/race.h"
#include "client/ui/dialogs/player/resch.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "client/ui/dialogs/production/prodpickers.h"
#include "client/ui/help/help.h"
#include "client/ui/mailwin/maillogic.h"
#include "client/ui/main/frame/idleloop.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/qtpictures.h"
#include "client/ui/main/tools/dialogs/greed.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/ofind.h"
#include "client/ui/main/tools/dialogs/scanrng.h"
#include "client/ui/main/tools/filters/stpenemyfleets.h"
#include "client/ui/main/tools/filters/stpfamove.h"
#include "client/ui/main/tools/filters/stpfmarker.h"
#include "client/ui/main/tools/filters/stpfrace.h"
#include "client/ui/main/tools/filters/stpfsmove.h"
#include "client/ui/main/tools/filters/stpmfield.h"
#include "client/ui/main/tools/filters/stppath.h"
#include "client/ui/main/tools/filters/stpselffleets.h"
#include "client/ui/tables/flttbl.h"
#include "client/ui/tables/othtbl.h"
#include "client/ui/tables/plntbl.h"
#include "client/ui/tables/plrrel.h"
#include "client/ui/tables/score.h"
#include "client/ui/tables/tablewindows.h"
#include "orvane/wiremenus.h"
#include "platform/kernel/filewrite.h"
#include "platform/kernel/kernel.h"
#include "platform/sound/playfile.h"
#include "platform/ui/displaylink.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"
#include "platform/ui/qttranslations.h"

namespace Game {

namespace {

// The error box of an exception: its message with a full stop added, under the
// application's title, with the stop icon and an OK button.
void ShowException(const char* message) {
  std::string text = message ? message : "";
  if (text.empty() || text.back() != '.') text += '.';
  Platform::TellPlayer(nullptr, QApplication::applicationDisplayName(), Platform::ToQString(text.c_str()),
                       QMessageBox::Critical);
}

// The application object. An exception thrown by an event handler is shown and
// the loop goes on, as the loop of any desktop program does.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      ShowException(e.what());
    } catch (...) {
      ShowException("Unknown exception");
    }
    return false;
  }
};

// The cursor in force before the repair dialog, and whether the hourglass the
// start-up shows after it is up.
bool rememberedOverride = false;
Qt::CursorShape rememberedShape = Qt::ArrowCursor;
bool startupHourglass = false;

void StartupCursor(TStartupCursor step) {
  if (step == TStartupCursor::Remember) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    rememberedOverride = cursor != nullptr;
    rememberedShape = cursor ? cursor->shape() : Qt::ArrowCursor;
  } else if (!startupHourglass) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    startupHourglass = true;
  }
}

// Ends the start-up's hourglass: the remembered cursor is in force again.
void EndStartupHourglass() {
  if (!startupHourglass) return;
  startupHourglass = false;
  QGuiApplication::restoreOverrideCursor();
  // Whatever else the start-up left on top of the remembered cursor goes too.
  for (int i = 0; i < 16 && QGuiApplication::overrideCursor() != nullptr; ++i) {
    if (rememberedOverride && QGuiApplication::overrideCursor()->shape() == rememberedShape) break;
    QGuiApplication::restoreOverrideCursor();
  }
}

void RepairFiles() {
  TFRepairFiles dialog(nullptr, [](uint16_t flags) { ClearServerFiles(flags); });
  dialog.exec();
}

// The close of Game / Exit, whatever asks for it (the menu, a signal, the
// session manager): the main window closes, which ends every loop, and the
// program's end saves the game. Before the windows exist the start-up ends
// where it stands, and the same end follows.
void CloseProgram() {
  if (Frame().FMain != nullptr && Frame().FormsCreated) Frame().FMain->MainFileExitClick();
  else EndProgram(0);
}

// What of the close runs once the display is gone (the process is inside
// exit then): no window is touched and no box shown.
void SaveWithoutDisplay() {
  Program().ReportHook = StderrReportHook;
  SetReportQueuedNotifier(nullptr);
  if (Session().Universe != nullptr && !GameChangeUnderWay()) Session().Universe->SaveDatabase();
  if (Frame().FMain != nullptr && Frame().FMain->SaveServerList) Frame().FMain->SaveServerList();
  SaveWindowState(false);
}

}  // namespace

int ReportErrorHook(const char* text) {
  if (!qApp) return StderrReportHook(text);
  Platform::TellPlayer(nullptr, Platform::ToQString(lblCommonF[0].c_str()), Platform::ToQString(text));
  return 0;
}

int WinMain(int argc, char** argv, const TStartupHooks* hooks) {
  // What the program creates (game folders, databases, mail, journals of
  // orders) is its player's alone.
  const mode_t creationMask = ::umask(077);
  Platform::KeepFreedMemory();
  // Before the libraries look for it (and warn when the session names none).
  Platform::PrepareRuntimeFolder();
  Platform::PrepareDisplayLink();
  SetReportUiThread();
  TApplication app(argc, argv);
  // The loop ends when the main window closes, not when the last window does.
  app.setQuitOnLastWindowClosed(false);
  Platform::SetBeepHandler([](uint32_t) { QApplication::beep(); });
  // F1 in a window opens the help at the window's topic.
  THelpKey helpKey;
  app.installEventFilter(&helpKey);
  SetReportQueuedNotifier([] {
    QMetaObject::invokeMethod(
        qApp, [] { DeliverQueuedReports(); }, Qt::QueuedConnection);
  });

  TGameContext context(hooks);
  TOrderlyEnd orderlyEnd(CloseProgram, SaveWithoutDisplay);
  int result = 0;
  try {
    // No display name: the platform would add it to every window's title.
    QApplication::setApplicationName("Orvane");
    Program().ReportHook = ReportErrorHook;
    ResetProgramEnding();
    // Ends every running loop, a box's own included; asked before the main
    // loop runs, the main loop is not entered.
    Program().EndProgramHook = [](int code) {
      if (QThread::currentThread()->loopLevel() == 0) return;
      // The windows whose loops run return a Cancel before the program ends.
      if (Frame().FMain != nullptr) Frame().FMain->CloseAllModalWindows();
      QCoreApplication::exit(code);
    };
    Program().ChooseLanguageHook = ChooseLanguage;
    Program().RepairFilesHook = RepairFiles;
    Program().StartupCursorHook = StartupCursor;
    SetMainMenuDialogs(&context.MenuDialogs());
    // The battle viewer: opened from the menu, the summary panel and the
    // events window; the battle objects report their rounds to it.
    SetBattleViewerLink(&context.Windows().BattleViewer);
    SetBattleHost(&context.Windows().BattleViewer);
    SetTableWindowLink(&context.Windows().Tables);
    if (hooks && hooks->applicationCreated) hooks->applicationCreated();

    ConnectPlatformHooks();
    if (!LoadStartupSettings()) {
      result = -1;
    } else {
      // And so is what an earlier version left open.
      CloseDataToOthers(DataFolderPath());
      // Qt's own dialogs speak the chosen language too (English without its file).
      Platform::LoadQtTranslations(LangPath.c_str());
      InstallQtPictureLoader();
      context.CreateWindows();
      Frame().FMain->SaveServerList = [] { return Session().Servers != nullptr && Session().Servers->Save(); };
      InstallProductionPickers(context.Windows().FProductQueue,
                               [&context] { return ProductQueueSelection(context.Windows().FProductQueue); });
      // Register and the login of a game folder without PLAYER.INI go through
      // the race wizard.
      if (Session().FServers != nullptr) {
        Session().FServers->RaceWizard = [&context](RaceRecord& record) {
          return RegisterRaceInWizard(context.Windows().FRaceWizard, record);
        };
        Session().FServers->RepairLogin = [&context](RaceRecord& record) {
          return RepairLoginInWizard(context.Windows().FRaceWizard, record);
        };
        // The idle loop follows a request the player queues in the list.
        Session().FServers->RequestQueued = [] {
          if (Frame().FMain != nullptr) Frame().FMain->IdleLoop().Wake();
        };
      }
      Frame().FormsCreated = true;
      // A received block wakes the idle loop, which then works it off.
      Program().BlockArrivedHook = [] {
        QMetaObject::invokeMethod(
            qApp,
            [] {
              if (Frame().FMain != nullptr) Frame().FMain->IdleLoop().Wake();
            },
            Qt::QueuedConnection);
      };
    }
    // A picture the main window cannot do without has been reported; the
    // program ends without running.
    if (result == 0 && !Frame().FMain->Created()) {
      context.CloseGame();
      result = -1;
    } else if (result == 0) {
      Frame().FMain->show();
      EndStartupHourglass();
      if (hooks && hooks->running) QTimer::singleShot(0, &app, hooks->running);
      if (!ProgramEnding()) {
        orderlyEnd.LoopStarted();
        QApplication::exec();
        orderlyEnd.LoopEnded();
      }
      Program().BlockArrivedHook = nullptr;

      {
        TWaitCursor wait;
        // The open game session goes before the server list it points into.
        context.CloseGame();
        Frame().FMain->ReadPlacement(MainFormPlacement.IsMaximized, MainFormPlacement.Left, MainFormPlacement.Top,
                                     MainFormPlacement.Width, MainFormPlacement.Height);
      }
      SaveWindowState(false);
      // A picture the game cannot do without was missing: reported, and the
      // program ends with its code.
      result = ProgramEnding() ? ProgramEndCode() : 0;
    }
  } catch (const std::exception& e) {
    ShowException(e.what());
    SaveWindowState(true);
    result = 1;
  } catch (...) {
    ShowException("Unknown exception");
    SaveWindowState(true);
    result = 1;
  }
  if (result == 1) context.Abandon();

  Frame().FormsCreated = false;
  if (Frame().FMain != nullptr) Frame().FMain->SaveServerList = nullptr;
  RemoveProductionPickers();
  context.DestroyWindows();
  SetReportQueuedNotifier(nullptr);
  Program().ReportHook = nullptr;
  Program().EndProgramHook = nullptr;
  ResetProgramEnding();
  Program().ChooseLanguageHook = nullptr;
  Program().RepairFilesHook = nullptr;
  Program().StartupCursorHook = nullptr;
  Platform::LoadQtTranslations("");
  SetMainMenuDialogs(nullptr);
  SetBattleViewerLink(nullptr);
  SetBattleHost(nullptr);
  SetTableWindowLink(nullptr);
  Platform::StopSoundFile();
  EndStartupHourglass();
  Platform::SetBeepHandler(nullptr);
  // The program folder is free for the next client (the system frees it too
  // when the process ends, however it ends).
  Platform::UnlockFolder();
  ::umask(creationMask);
  return result;
}

}  // namespace Game
