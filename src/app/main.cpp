#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/command_mode.h"
#include "app/suspend_support.h"
#include "core/base/kuroba.h"
#include "core/dialogs/file_box.h"
#include "core/engine/recovery_keeper.h"
#include "core/media/media_control.h"
#include "core/media/media_warm_up.h"
#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "platform/command_client.h"
#include "platform/command_server.h"
#include "platform/dbus_desktop_notifier.h"
#include "platform/desktop_shell_opener.h"
#include "platform/display_check.h"
#include "platform/lazy_beeper.h"
#include "platform/lazy_media_backend.h"
#include "platform/multimedia_module.h"
#include "platform/network_module.h"
#include "platform/no_sound_warning.h"
#include "platform/posted_events_drain.h"
#include "platform/process_end.h"
#include "platform/qt_file_picker.h"
#include "platform/qt_prompter.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "platform/translations.h"
#include "ui/clock_window/frm_kuroba.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/help_key.h"
#include "ui/widgets/program_icon.h"
#include "ui/widgets/window_style.h"

namespace {

// A clock still starting up answers the second copy's raise request once it is shown.
constexpr int kRaiseAnswerMs = 15000;
// A media backend nobody used for this long is let go; the next sound or warm-up makes a new
// one. Well after a ring's window has closed by itself, well before a clock idles for hours.
constexpr int kMediaReleaseAfterIdleMs = 3 * 60 * 1000;

}  // namespace

namespace {

int RunProgram(int argc, char** argv) {
    // Commands run without a window, before any toolkit is set up.
    if (const std::optional<int> status =
            RunCommandLineIfAsked(argc, argv, [] { return ProgramPaths::OfRunningProgram(); }))
        return *status;
    {
        QStringList args;
        for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
        const QString why =
            MissingDisplayReason(args, [](const char* name) { return qEnvironmentVariable(name); });
        if (!why.isEmpty()) {
            std::fputs((why + QLatin1Char('\n')).toUtf8().constData(), stderr);
            return kNoDisplayStatus;
        }
    }
    // Window position and stay-on-top need X11 (or XWayland) unless the user chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // A picture handed over in shared memory costs a round trip to the X server on every
    // repaint, and so a second wake-up each minute; the clock's windows are small enough to
    // send through the connection itself.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // The application name stays the executable's: the lock of a running copy is recognised
    // by it.
    std::optional<FatalDisplayGuard> unreachableDisplay(std::in_place);
    QApplication app(argc, argv);
    unreachableDisplay.reset();
    // Everything below, the media module's beeper, players and audio outputs among it, ends
    // before this drain, and the drain before the application object.
    const PostedEventsDrain drain;
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(kApplicationId);
    InstallFontSubstitutions();
    InstallQtJapanese();
    InstallWindowStyle();
    InstallProgramIcon(kApplicationId);

    Kuroba k;
    QtPrompter prompter;
    const QString programDir = QCoreApplication::applicationDirPath();
    // A clock without sound says so once; its rings still beep (the desktop's bell) and notify.
    NoSoundWarning noSound(prompter, programDir);
    // The beep's tone needs the media framework too: it is loaded on the first beep.
    LazyBeeper beeper([&noSound, programDir] {
        QString failure;
        std::unique_ptr<Beeper> real = LoadMultimediaBeeper(programDir, &failure);
        if (!real) noSound.report(failure);
        return real;
    });
    DesktopShellOpener shell;
    QtFilePicker picker;
    k.prompter.use(prompter);
    k.beeper.use(beeper);
    k.shell.use(shell);
    k.picker.use(picker);

    const ProgramPaths paths = ProgramPaths::OfRunningProgram();
    paths.makeWriteDir();
    SingleInstance instance(paths.settingsFile());
    // A command-line change holds the lock for a moment only: the clock waits for it.
    if (!instance.acquire(kCommandLockWaitMs)) {
        beeper.Beep();
        const QString otherMachine = instance.otherMachineText();
        prompter.tell(otherMachine.isEmpty()
                          ? QStringLiteral("すでに起動しているペロリーがあります")
                          : otherMachine,
                      Prompter::Icon::Exclamation);
        // Then the running clock comes to the front, so the user finds it (a clock on another
        // machine has no socket here).
        if (otherMachine.isEmpty())
            AskRunningCopy(SingleInstance::socketPathFor(paths.settingsFile(), paths.installed()),
                           RaiseRequestWords(), kRaiseAnswerMs);
        return 0;
    }
    if (!instance.holdsLock())
        prompter.tell(instance.cannotLockText(), Prompter::Icon::Exclamation);

    // The media framework is loaded on the first sound, recording or file probe, or shortly
    // before the next alarm rings, never for a clock that just shows the time.
    auto lazyMedia = std::make_unique<LazyMediaBackend>(
        [&noSound, programDir] {
            QString failure;
            std::unique_ptr<MediaBackend> real = LoadMultimediaBackend(programDir, &failure);
            if (!real) noSound.report(failure);
            return real;
        },
        kMediaReleaseAfterIdleMs);
    LazyMediaBackend& media = *lazyMedia;
    MediaControl mciPlayer(std::move(lazyMedia));
    k.mci.use(mciPlayer);
    // Connected now: a ring never waits for the bus.
    DBusDesktopNotifier notifier(QDBusConnection::sessionBus(), kApplicationId, kApplicationId);
    k.notifier.use(notifier);
    // Qt Network is loaded only when a calendar on the network is looked at.
    k.calendar.makeFetcher = [] {
        return LoadNetworkFetcher(QCoreApplication::applicationDirPath());
    };
    k.calendar.makeSecrets = [] { return LoadSecretStore(QCoreApplication::applicationDirPath()); };
    // Declared before the window: its shut-down finishes the keeper's last write.
    RecoveryKeeper recovery(k);
    frmKuroba clock(k);
    clock.setRecoveryKeeper(&recovery);
    // F1 opens the manual's page for the window in front.
    const HelpKey help([&k](QWidget* window) {
        ShowHelp(k, HelpPageOfWindow(QString::fromLatin1(window->metaObject()->className())));
    });
    QObject::connect(clock.Timer, &QTimer::timeout, &clock,
                     [&k, &clock, &media] { WarmUpBeforeNextAlarm(k, clock.Now(), media); });
    QObject::connect(&clock, &frmKuroba::programEnded, &app, [] { QCoreApplication::exit(0); });

    // Every way the program can be ended runs the shut-down once: the quit command and the
    // window system close the window, the session end and the signals unload it directly.
    TerminationSignals terminations;
    QObject::connect(&terminations, &TerminationSignals::received, &clock, &frmKuroba::Form_Unload);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &clock,
                     [&clock](QSessionManager&) { clock.Form_Unload(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &clock, &frmKuroba::Form_Unload);

    bool loaded = false;
    const auto commands = ServeCommands(k, paths.settingsFile(), loaded, paths.installed(),
                                        [&clock] { clock.BringToFront(); });
    if (const QString problem = commands->listenProblemText(); !problem.isEmpty())
        prompter.tell(problem, Prompter::Icon::Exclamation);
    if (!clock.Form_Load(paths)) return 0;
    loaded = true;
    // From here on every change reaches the recovery file within about a second.
    recovery.start();
    const SuspendSupport suspend(k, recovery, clock);
    clock.show();
    noSound.start();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Everything the program made, the sound stack's players and outputs among it, is gone when
    // RunProgram returns; the libraries' own at-exit teardown is skipped.
    EndProcess(RunProgram(argc, argv));
}
