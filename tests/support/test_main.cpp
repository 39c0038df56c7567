#include <gtest/gtest.h>

#include <QApplication>

#include "platform/posted_events_drain.h"
#include "platform/process_end.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/window_style.h"

// Every test program runs inside a QApplication; windows use the offscreen platform unless the
// caller chose another (end-to-end tests run the real binary under Xvfb themselves).
namespace {

int RunTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The tests' sound objects are gone when RUN_ALL_TESTS returns; what they posted on their
    // way out is handled before the application object goes.
    const PostedEventsDrain drain;
    InstallFontSubstitutions();
    InstallWindowStyle();
    return RUN_ALL_TESTS();
}

}  // namespace

// Ends as the program does: the sound stack's at-exit teardown, which races its own threads,
// is skipped; the leak check of a sanitizer build still runs.
int main(int argc, char** argv) {
    EndProcess(RunTests(argc, argv));
}
