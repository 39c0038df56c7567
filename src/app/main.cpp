#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <memory>

#include "clock_window/frm_kuroba.h"
#include "engine/media_control.h"
#include "engine/media_warm_up.h"
#include "platform/desktop_shell_opener.h"
#include "platform/fonts.h"
#include "platform/lazy_media_backend.h"
#include "platform/multimedia_module.h"
#include "platform/qt_beeper.h"
#include "platform/qt_file_picker.h"
#include "platform/qt_prompter.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "store/kuroba.h"
#include "store/startup.h"

int main(int argc, char** argv) {
    // Window position and stay-on-top need X11 (or XWayland) unless the user chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The application name stays the executable's: the lock of a running copy is recognised
    // by it.
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();

    Kuroba k;
    QtPrompter prompter;
    QtBeeper beeper;
    DesktopShellOpener shell;
    QtFilePicker picker;
    k.prompter = &prompter;
    k.beeper = &beeper;
    k.shell = &shell;
    k.picker = &picker;

    const QString programDir = QCoreApplication::applicationDirPath();
    SingleInstance instance(SettingsFileOf(programDir));
    if (!instance.acquire()) {
        beeper.Beep();
        prompter.tell(QStringLiteral("すでに起動しているペロリーがあります"),
                      Prompter::Icon::Exclamation);
        return 0;
    }

    // The media framework is loaded on the first sound, recording or file probe, or shortly
    // before the next alarm rings, never for a clock that just shows the time.
    auto lazyMedia = std::make_unique<LazyMediaBackend>(
        [] { return LoadMultimediaBackend(QCoreApplication::applicationDirPath()); });
    LazyMediaBackend& media = *lazyMedia;
    MediaControl mciPlayer(std::move(lazyMedia));
    k.mci = &mciPlayer;
    frmKuroba clock(k);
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

    if (!clock.Form_Load(programDir)) return 0;
    clock.show();
    return app.exec();
}
