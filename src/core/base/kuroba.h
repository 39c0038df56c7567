#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/alarm_record.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar_group.h"
#include "core/base/change_signal.h"
#include "core/base/clock_settings.h"
#include "core/base/desktop_notifier.h"
#include "core/base/group_list.h"
#include "core/base/notice_board.h"
#include "core/base/own_options.h"
#include "core/base/quiet_services.h"
#include "core/base/ring_history.h"
#include "core/base/service_slot.h"

class AlarmHost;
class Prompter;
class MediaControl;
class Beeper;
class ShellOpener;
class FilePicker;
class SharedFileWatch;

// The whole state of one running clock. main() builds one and passes it by reference; every
// test builds its own (tests/support/faked_kuroba.h puts fakes in for the services). It holds
// its parts: the alarm table and groups, the settings, the notice board, the history and the
// services. Names follow the system's own (Alarms, AlarmCount, OptionFlags ...).
struct Kuroba {
    // ---- alarm table and groups ------------------------------------------------------
    AlarmTable Alarms;
    int32_t AlarmCount() const { return Alarms.count(); }
    // The catch-up's scratch record for the successor of Alarms[0]; nothing may be kept in it
    // across calls.
    AlarmRecord WorkAlarm;
    GroupList Groups;
    int32_t GroupCount() const { return Groups.count(); }

    // ---- settings (persisted in the settings file) and the state of the files -------
    ClockSettings settings;
    QString SettingsPath;
    // The settings file was there at start-up but its bytes could not be read: no save may
    // replace it, the shut-down writes beside it.
    bool SettingsFileUnread = false;
    bool StartupCatchUp = false;
    // A change of the shared file that the shared-file check has seen but not read yet, because
    // the file looked as if it was still being written.
    struct SharedFileSighting {
        double modified = 0;  // the file's modification time (a date value)
        int64_t size = -1;    // -1: nothing seen
        double seenAt = 0;    // when this time and size were first seen
    } SharedSighting;
    // Set by the alarm check while it holds a due alarm back (alarm list open, board full), so
    // that the start-up catch-up loop ends instead of ringing the same alarm again and again.
    bool AlarmHeldBack = false;
    // What the options file of our own keeps (the settings file has no room for it), and
    // what it held at start-up, which the restore command brings back.
    OwnOptions options;
    // What --status says of waking from suspend in this session, kept by the wake timer.
    QString WakeState;
    OwnOptions optionsAtStart;

    // ---- paths fixed at start-up ------------------------------------------------------
    // The folder the program writes to (settings file, lock, voice messages), ending with a
    // separator: the executable's folder, or the user's data folder for an installed copy.
    QString ProgramDir;
    QString ShippedDir;  // what the program ships (default.wav, pictures, manual), same form
    QString HelpFile;    // the manual's entry page in ShippedDir
    // What the autostart entry starts: the installed desktop entry, or for a copy run from a
    // folder (no installed entry) an entry naming the executable.
    QString ExecutablePath;
    QString ApplicationEntry;

    // ---- notice board ---------------------------------------------------------------
    NoticeBoard board;

    // ---- history of alarms that rang ------------------------------------------------------
    RingHistory history;

    // ---- parts a sound lacked: each is told to the user once a run ----------------------
    QStringList SoundPartsTold;    // the packages named so far
    QStringList SoundPartsToTell;  // texts waiting for a quiet tick

    // ---- clock window metrics shared with the tick (twips) -----------------------------
    int32_t FullWidth = 0;
    int32_t FullHeight = 0;
    int32_t CompactHeight = 0;
    int32_t LastLeft = 0;
    int32_t LastTop = 0;

    // ---- changes ------------------------------------------------------------------------
    // Notified after anything the settings file holds may have changed: by the table's and the
    // history's own routines, and by the windows for what they change in place (groups,
    // settings, the window's position and layout). The notice board has its own signal.
    ChangeSignal stateChanged;

    // ---- services: always there, quiet until the program puts the real ones in ----------
    ServiceSlot<AlarmHost> host;
    ServiceSlot<Prompter> prompter;
    ServiceSlot<MediaControl> mci;
    ServiceSlot<Beeper> beeper;
    ServiceSlot<ShellOpener> shell;
    ServiceSlot<FilePicker> picker;
    ServiceSlot<DesktopNotifier> notifier;
    // Whether a clock window shows this state, to take its settings from and give them to.
    bool hasClockWindow() const { return host.isPutIn(); }
    // Looks at the shared file off the user-interface thread; made on first use, unless a test
    // puts in one of its own.
    std::shared_ptr<SharedFileWatch> sharedWatch;

    // ---- the calendar rung as a read-only group (never in the settings file) -------------
    CalendarState calendar;
};
