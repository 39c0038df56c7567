#pragma once
#include "core/base/kuroba.h"
#include "support/fake_file_picker.h"
#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/scripted_media_backend.h"
#include "support/scripted_prompter.h"

// A clock state with a fake put in for every service: a clock window with a settable time,
// scripted message boxes, a media control over a scripted backend, a counting beeper, a shell
// opener that records what it was asked to open and pickers with set answers. The fakes live
// as long as the state.
struct FakedKuroba {
    FakeHost host;
    ScriptedPrompter prompter;
    ScriptedMci mci;
    CountingBeeper beeper;
    RecordingShellOpener shell;
    FakeFilePicker picker;
    Kuroba k;

    FakedKuroba() {
        k.host.use(host);
        k.prompter.use(prompter);
        k.mci.use(mci.control);
        k.beeper.use(beeper);
        k.shell.use(shell);
        k.picker.use(picker);
    }
    FakedKuroba(const FakedKuroba&) = delete;
    FakedKuroba& operator=(const FakedKuroba&) = delete;
};
