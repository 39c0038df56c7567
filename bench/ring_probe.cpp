// Measures how close to the minute the real clock rings and shows the minute:
//   ring_probe [--rings N] [--silent-clients C --table T] [--linger S] <program directory>
// The directory holds the pellory executable. The probe writes a settings file there with N
// alarms, one at each of the next minutes (the first at least 20 s away, with one plain minute
// before it), starts the clock under $DISPLAY and listens to the default sink's monitor of
// $PULSE_SERVER. For every minute it prints "minute_ms <ms>", the time from hh:mm:00 to the
// first change of the clock window's picture, and for every alarm "ring_ms <ms>", the time
// from hh:mm:00 to the first sound on the sink (the monitor's own latency included). With
// --silent-clients, the table holds T more alarms far ahead, and 3 s before each ring C clients
// ask the clock for --list over its socket and never read the answer, and one more sends a
// single byte and stops; they hang up after the ring.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_tables.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/media/wave_file.h"
#include "core/store/settings_file.h"
#include "platform/command_client.h"
#include "platform/command_wire.h"
#include "platform/single_instance.h"
#include "platform/unix_socket.h"

namespace {

using Wall = std::chrono::system_clock;
// The number is spelled out again in parec's --rate argument, and the onset arithmetic counts
// samples at this rate, so the two must change together.
constexpr int kRate = 22050;
constexpr int kLoud = 300;  // sample units; the null sink is exactly 0 when nothing plays

int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Wall::now().time_since_epoch())
        .count();
}

// Keeps fractions of a millisecond, because the printed figures are differences between this clock
// and a minute boundary.
double WallMsPrecise() {
    return std::chrono::duration<double, std::milli>(Wall::now().time_since_epoch()).count();
}

// A moment already past returns at once, so a step that ran late does not delay the next one
// further.
void SleepUntilMs(double wallMs) {
    const double wait = wallMs - WallMsPrecise();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
}

// The date value of a wall-clock instant, in local time.
double DateOfMs(int64_t ms) {
    // The milliseconds are dropped, since the date value is built from whole seconds; a minute
    // boundary loses nothing by it.
    const time_t seconds = static_cast<time_t>(ms / 1000);
    tm local{};
    localtime_r(&seconds, &local);
    return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           MakeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

// Connections to the clock's socket that ask and never read; the last sends one byte only.
std::vector<int> SilentClients(const QString& dir, int count) {
    std::vector<int> fds;
    const QString path = SingleInstance::socketPathFor(dir + QStringLiteral("zanbel.ini"));
    const std::optional<sockaddr_un> address = UnixSocketAddress(path);
    if (!address) return fds;
    const QByteArray request = RequestFrame({QStringLiteral("--list")});
    // The loop runs count + 1 times: with a count of 3, passes 0 to 2 send the whole request and
    // pass 3 sends one byte of it, which leaves the clock with an unfinished frame.
    for (int i = 0; i <= count; ++i) {
        // Non-blocking, so that a clock slow to accept or to read cannot hold the probe here past
        // the minute it is about to time.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 &&
            errno != EAGAIN) {
            ::close(fd);
            continue;
        }
        const size_t size = i < count ? static_cast<size_t>(request.size()) : 1;
        // MSG_NOSIGNAL turns a connection the clock has already closed into an error return;
        // without it SIGPIPE would end the probe.
        if (::send(fd, request.constData(), size, MSG_NOSIGNAL) < 0) {
            ::close(fd);
            continue;
        }
        fds.push_back(fd);
    }
    // The caller owns these descriptors and has to close them; fewer than count + 1 means that
    // some did not get through.
    return fds;
}

// The list of rings must not be empty when table is above 0, because the far alarms are dated from
// its first entry.
bool WriteSettings(const QString& dir, const std::vector<int64_t>& rings, int table) {
    const QString sound = dir + QStringLiteral("ring.wav");
    if (!WriteWaveFile(sound, PcmFormat{kRate, 1, 16, false}, [] {
            QByteArray pcm;
            // 22050 * 6 / 10 gives 13230 samples, 0.6 s of tone. The wave starts at 0, but sample
            // 1 is already about 1000, over kLoud, so the onset sits at the very start of the
            // file.
            for (int i = 0; i < kRate * 6 / 10; ++i) {
                const auto s = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
                pcm.append(reinterpret_cast<const char*>(&s), 2);
            }
            return pcm;
        }()))
        return false;
    Kuroba k;
    k.ProgramDir = dir;
    k.SettingsPath = dir + QStringLiteral("zanbel.ini");
    for (size_t i = 0; i < rings.size(); ++i) {
        // The record to add is handed over in WorkAlarm, so it is reset first and nothing of the
        // previous alarm carries over.
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = DateOfMs(rings[i]);
        k.WorkAlarm.EndTime = k.WorkAlarm.RingTime;
        k.WorkAlarm.Message = QStringLiteral("ベンチの%1回目").arg(i + 1);
        k.WorkAlarm.SoundFile = sound;
        if (!AddAlarm(k)) return false;
    }
    for (int i = 0; i < table; ++i) {
        k.WorkAlarm = AlarmRecord{};
        // Date values count days, so these alarms fall 30, 31, 32 days and so on after the first
        // ring and stay out of the measured minutes.
        k.WorkAlarm.RingTime = DateOfMs(rings.front()) + 30 + i;
        k.WorkAlarm.EndTime = k.WorkAlarm.RingTime;
        k.WorkAlarm.Message = QStringLiteral("ずっと先の予定%1").arg(i);
        if (!AddAlarm(k)) return false;
    }
    k.WorkAlarm = DefaultAlarm(dir);
    if (!AddAlarm(k)) return false;
    SortAlarms(k);
    QString error;
    if (!SaveSettingsFile(k, &error)) {
        std::fprintf(stderr, "ring_probe: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Reads the monitor in small blocks and keeps the moments at which sound begins after quiet.
class MonitorListener {
public:
    // Runs parec as a child with its output on a pipe and leaves the reading to a thread, so that
    // sound is timed while the main thread sleeps or watches the window.
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            // Has the kernel end parec if the probe dies before its destructor can.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            // Raw mono 16-bit samples match the int16_t buffer in run(), and the small latency
            // asked for keeps a block's arrival close to the moment it sounded.
            execlp("parec", "parec", "--device=@DEFAULT_MONITOR@", "--raw", "--format=s16le",
                   "--channels=1", "--rate=22050", "--latency-msec=5", nullptr);
            // Reached when exec fails; _exit keeps the child from running the exit handlers it
            // copied from the probe.
            _exit(127);
        }
        // The parent's copy of the write end has to go, or read() would not report the end of the
        // stream after parec exits, and the destructor would wait for the thread forever.
        close(fds[1]);
        m_fd = fds[0];
        m_thread = std::thread([this] { run(); });
        return true;
    }
    // The order matters: ending parec closes the write end of the pipe, which wakes a thread
    // blocked in read(); then the thread can be joined, and the descriptor is closed once it is no
    // longer being read.
    ~MonitorListener() {
        m_stop = true;
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) close(m_fd);
    }
    // Returns a copy made under the lock, since the reader thread may be adding an onset at the
    // same moment.
    std::vector<double> onsets() {
        std::lock_guard lock(m_mutex);
        return m_onsets;
    }
    bool live() const { return m_bytes > 0; }

private:
    void run() {
        int16_t block[128];
        // Starting with a full second of quiet lets the very first sound count as an onset.
        int64_t quiet = kRate;  // samples since the last loud one
        while (!m_stop) {
            const ssize_t n = read(m_fd, block, sizeof block);
            if (n <= 0) break;
            // Taken as the time of the block's last sample; the earlier ones are dated back from
            // it.
            const double readAt = WallMsPrecise();
            m_bytes += n;
            const int samples = static_cast<int>(n / 2);
            for (int i = 0; i < samples; ++i) {
                if (std::abs(block[i]) >= kLoud) {
                    // A third of a second is 7350 samples, so the tone's own brief swings through
                    // zero do not start a new onset.
                    if (quiet >= kRate / 3) {
                        std::lock_guard lock(m_mutex);
                        // In a full block of 128, a loud sample at index 0 is dated 127 / 22050 s,
                        // about 5.8 ms, before the read.
                        m_onsets.push_back(readAt - 1000.0 * (samples - 1 - i) / kRate);
                    }
                    quiet = 0;
                } else {
                    ++quiet;
                }
            }
        }
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_bytes{0};
    std::mutex m_mutex;
    std::vector<double> m_onsets;
};

// Gives 0, which matches no child process, when the window lacks the property or the server
// refuses the request.
uint32_t WindowPid(xcb_connection_t* c, xcb_window_t window) {
    static const char kName[] = "_NET_WM_PID";
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    if (!atom) return 0;
    const xcb_atom_t pidAtom = atom->atom;
    std::free(atom);
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        std::memcpy(&pid, xcb_get_property_value(reply), 4);
    std::free(reply);
    return pid;
}

// A checksum of what the window shows; 0 when it cannot be read.
uint64_t PictureOf(xcb_connection_t* c, xcb_window_t window, uint16_t width, uint16_t height) {
    auto* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!image) return 0;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    uint64_t hash = 1469598103934665603ull;
    // Mixing each byte in before the multiplication makes the result depend on the order of the
    // bytes as well as their values, so shifted pixels change it too.
    for (int i = 0; i < length; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    std::free(image);
    return hash;
}

long ResidentKb(pid_t pid) {
    FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rings = 3;
    int silent = 0;
    int table = 0;
    int linger = 0;
    int first = 1;
    // Options come in pairs with their value. An unknown one stops the loop with too many
    // arguments left, so "--bad 3 dir" fails the count check below and gets the usage text.
    while (first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0) {
        if (std::strcmp(argv[first], "--rings") == 0)
            rings = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--silent-clients") == 0)
            silent = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--table") == 0)
            table = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--linger") == 0)
            linger = std::atoi(argv[first + 1]);
        else
            break;
        first += 2;
    }
    if (first + 1 != argc || rings < 1 || silent < 0 || table < 0 || linger < 0) {
        std::fprintf(stderr,
                     "usage: ring_probe [--rings N] [--silent-clients C --table T] [--linger S] "
                     "<program directory>\n");
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[first])).absolutePath() + QLatin1Char('/');

    // One plain minute first, then the alarms' minutes.
    const int64_t now = WallMs();
    // Lingering, the first ring is far enough off for the clock to idle before its warm-up.
    const int64_t firstMinute =
        (now + 20000) / 60000 * 60000 + 60000 + (linger > 0 ? int64_t{60000} : 0);
    // The first minute is 20 to 80 s off: at 12:00:30 the sum 12:00:50 is cut to 12:00 and gives
    // 12:01:00, while at 12:00:45 it gives 12:02:00. With 3 rings the list holds 4 minutes, and
    // the copy without its first entry is the alarms'.
    std::vector<int64_t> minutes, ringMinutes;
    for (int i = 0; i <= rings; ++i) minutes.push_back(firstMinute + int64_t{i} * 60000);
    ringMinutes.assign(minutes.begin() + 1, minutes.end());
    if (!WriteSettings(dir, ringMinutes, table)) return 1;

    // Listening begins before the clock starts, and a return from here on also stops parec through
    // the destructor.
    MonitorListener monitor;
    if (!monitor.start()) return 1;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "ring_probe: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // The answer itself is not used. Waiting for it proves that the server has processed the event
    // mask, so the clock, started afterwards, cannot map its window unnoticed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    // The listener's thread is already running, so the child goes straight to exec with plain
    // system calls and takes no lock that the thread might have held at the fork.
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (chdir(argv[first]) != 0) _exit(127);
        execl("./pellory", "./pellory", nullptr);
        _exit(127);
    }

    xcb_window_t clock = XCB_WINDOW_NONE;
    const int fd = xcb_get_file_descriptor(c);
    // The 15 s count from the probe's start, while the first minute is at least 20 s from it, so
    // time remains for the reference picture.
    while (clock == XCB_WINDOW_NONE && WallMs() < now + 15000) {
        pollfd p{fd, POLLIN, 0};
        // xcb may hold events it has already read, which poll() cannot see; the 50 ms limit gets
        // to those and to the deadline.
        poll(&p, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY && clock == XCB_WINDOW_NONE) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                // exec keeps the process id, so the forked child's number identifies the clock's
                // window; override-redirect windows, such as menus and tooltips, are passed over.
                if (!map->override_redirect &&
                    WindowPid(c, map->window) == static_cast<uint32_t>(child))
                    clock = map->window;
            }
            std::free(e);
        }
    }
    // From here a failure sets status and does not return, so that the clock is still stopped and
    // waited for at the end.
    int status = 0;
    if (clock == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "ring_probe: the clock window did not appear\n");
        status = 1;
    }
    long idleKb = -1;
    if (status == 0 && linger > 0) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        idleKb = ResidentKb(child);
    }
    // The size is read once and used for every picture. Without a window the request fails, the
    // size stays 0 by 0 and status keeps the loop from running.
    uint16_t width = 0, height = 0;
    if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, clock), nullptr)) {
        width = g->width;
        height = g->height;
        std::free(g);
    }

    for (size_t m = 0; status == 0 && m < minutes.size(); ++m) {
        const double at = static_cast<double>(minutes[m]);
        std::vector<int> clients;
        if (m > 0 && silent > 0) {
            SleepUntilMs(at - 3000);
            clients = SilentClients(dir, silent);
            if (static_cast<int>(clients.size()) != silent + 1)
                std::fprintf(stderr, "ring_probe: only %zu of the clients connected\n",
                             clients.size());
        }
        SleepUntilMs(at - 400);
        const uint64_t before = PictureOf(c, clock, width, height);
        double changed = -1;
        while (WallMsPrecise() < at + 2500) {
            // Noted before the picture is requested, so that the round trip to the server is not
            // added to the result.
            const double t = WallMsPrecise();
            const uint64_t picture = PictureOf(c, clock, width, height);
            if (picture != 0 && picture != before) {
                changed = t;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (changed < 0) {
            std::fprintf(stderr, "ring_probe: the minute at +%zu did not change the clock\n", m);
            status = 1;
            break;
        }
        std::printf("minute_ms %.1f\n", changed - at);
        std::fflush(stdout);
        // The first minute has no alarm; it times the change of picture alone.
        if (m == 0) continue;
        SleepUntilMs(at + 5000);
        double heard = -1;
        // The span from 1 s before the minute to 5 s after lets an early ring show as a negative
        // ring_ms and leaves out the previous minute's ring.
        for (double onset : monitor.onsets())
            if (onset >= at - 1000 && onset < at + 5000) {
                heard = onset;
                break;
            }
        if (heard < 0) {
            std::fprintf(stderr, "ring_probe: the alarm at +%zu was not heard\n", m);
            status = 1;
            break;
        }
        std::printf("ring_ms %.1f\n", heard - at);
        if (silent > 0) {
            // A client that reads, while the silent ones still hold their connections.
            const double asked = WallMsPrecise();
            const RunningCopyReply reply =
                AskRunningCopy(SingleInstance::socketPathFor(dir + QStringLiteral("zanbel.ini")),
                               {QStringLiteral("--list")}, 30000);
            if (reply.reach == RunningCopyReply::Reach::Answered)
                std::printf("answer_ms %.1f\n", WallMsPrecise() - asked);
            else
                std::fprintf(stderr, "ring_probe: a reading client got no answer\n");
        }
        std::fflush(stdout);
        for (const int client : clients) ::close(client);
    }
    // Tells a capture that never worked from a clock that stayed silent, as both end in "was not
    // heard".
    if (!monitor.live()) std::fprintf(stderr, "ring_probe: the monitor delivered nothing\n");
    if (status == 0 && linger > 0) {
        // Counted from the last ring's minute, of which 5 s have already gone, so a linger of 5 or
        // less adds no wait.
        SleepUntilMs(static_cast<double>(minutes.back() + int64_t{linger} * 1000));
        std::printf("rss_idle_kb %ld\nrss_linger_kb %ld\n", idleKb, ResidentKb(child));
    }

    // The clock has 60 waits of 50 ms, three seconds, to exit after SIGTERM before SIGKILL
    // follows.
    kill(child, SIGTERM);
    for (int i = 0; i < 60 && waitpid(child, nullptr, WNOHANG) != child; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    return status;
}
