// The alarm list with a full table, as the clock opens it: a fresh process each time
//   list_window_probe <record count> [--shot FILE]
// (--shot saves a picture of the full list as shown.)
// A list of two alarms is opened and closed first, as a clock that has shown its windows has
// its fonts and styles loaded. Then, with the full table, it prints "visible_ms" (from the
// window's construction to its lines painted on the display), "rss_before_kb" (the table
// loaded, no list), "rss_open_kb" (the list shown) and "rss_after_kb" (the list closed and
// deleted, as its opener does, and the events run).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "bench_host.h"
#include "bench_tables.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "resident_memory.h"
#include "ui/alarm_admin/frm_alarms.h"

namespace {

// Runs the events until `done` holds or the limit passes.
void runUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class SilentPrompter final : public Prompter {
public:
    void tell(const QString&, Icon) override {}
    bool askOkCancel(const QString&, Icon) override { return false; }
    QString askText(const QString&, const QString&, const QString&) override { return {}; }
};

// Notes the first paint of the list's lines.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

struct Opened {
    double visibleMs = -1;
    long residentKb = -1;
};

// Opens the list as the clock does, waits for its lines on the display and closes it again.
Opened openAndClose(Kuroba& k, const QString& shot = QString()) {
    Opened result;
    PaintWatch watch;
    QElapsedTimer clock;
    clock.start();
    auto* w = new frmAlarms(k);
    w->lstAlarm->viewport()->installEventFilter(&watch);
    w->show();
    runUntil([&] { return watch.painted; }, 30000);
    if (watch.painted) result.visibleMs = clock.nsecsElapsed() / 1e6;
    result.residentKb = residentKb();
    if (!shot.isEmpty()) {
        w->lstAlarm->setCurrentRow(2);
        runUntil([] { return false; }, 200);
        w->grab().save(shot);
    }
    w->hide();
    delete w;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const long count = argc >= 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    const bool shotAsked = argc == 4 && std::strcmp(argv[2], "--shot") == 0;
    if (count < 1 || count > kMaxAlarms || (argc != 2 && !shotAsked)) {
        std::fprintf(stderr, "usage: list_window_probe <record count, 1 to %d> [--shot FILE]\n",
                     kMaxAlarms);
        return 2;
    }
    BenchHost host;
    SilentPrompter prompter;
    Kuroba k;
    k.host.use(host);
    k.prompter.use(prompter);
    {
        Kuroba small;
        small.host.use(host);
        small.prompter.use(prompter);
        FillSampleState(small, 2, CurrentDate() + 1);
        if (openAndClose(small).visibleMs < 0) {
            std::fprintf(stderr, "list_window_probe: the list was never painted\n");
            return 1;
        }
    }
    FillSampleState(k, static_cast<int32_t>(count), CurrentDate() + 1);
    runUntil([] { return false; }, 300);
    const long before = residentKb();
    const Opened again = openAndClose(k, shotAsked ? QString::fromLocal8Bit(argv[3]) : QString());
    if (again.visibleMs < 0) {
        std::fprintf(stderr, "list_window_probe: the list was never painted\n");
        return 1;
    }
    runUntil([] { return false; }, 300);
    const long after = residentKb();
    const double visible = again.visibleMs;
    const long open = again.residentKb;
    std::printf("visible_ms %.1f\nrss_before_kb %ld\nrss_open_kb %ld\nrss_after_kb %ld\n", visible,
                before, open, after);
    return 0;
}
