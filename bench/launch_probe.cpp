// Starts a program under the X display of $DISPLAY and measures it from the outside:
//   launch_probe [--settle S] [--idle S] -- program [arguments...]
// Prints "key value" lines: startup_ms (start to the map of its first top-level window),
// rss_shown_kb, rss_settled_kb and hwm_kb (resident memory when shown, after S seconds of
// settling, and its peak), and with --idle the CPU time the process used over that many idle
// seconds (cpu_ms, from the scheduler's per-thread nanosecond counters where the kernel keeps
// them, else from /proc/<pid>/stat) next to the wall time (wall_ms), and how often its threads
// went to sleep and were woken in that time (voluntary_switches: the voluntary context switches
// of every thread alive at both readings). Stops the program at the end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

long statusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength &&
            line[keyLength] == ':') {
            return std::strtol(line.c_str() + keyLength + 1, nullptr, 10);
        }
    }
    return -1;
}

// The scheduler's run time of every thread of `pid` alive at the moment, in milliseconds by
// thread id; empty when the kernel does not keep it.
std::map<std::string, double> schedulerMs(pid_t pid) {
    std::map<std::string, double> threads;
    std::error_code ec;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(task.path() / "sched");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("se.sum_exec_runtime", 0) != 0) continue;
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            threads[task.path().filename().string()] =
                std::strtod(line.c_str() + colon + 1, nullptr);
        }
    }
    return threads;
}

// The voluntary context switches of every thread of `pid` alive at the moment, by thread id.
std::map<std::string, long> voluntarySwitches(pid_t pid) {
    std::map<std::string, long> switches;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                switches[task.path().filename().string()] = std::strtol(
                    line.c_str() + std::strlen("voluntary_ctxt_switches:"), nullptr, 10);
    }
    return switches;
}

// utime + stime of the whole process (ended threads included), in milliseconds, at the
// resolution of the clock tick.
double statMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(all.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields after the name start at number 3 (state); utime and stime are 14 and 15.
    for (int n = 3; n <= 15 && (fields >> field); ++n) {
        if (n == 14 || n == 15) ticks += std::strtod(field.c_str(), nullptr);
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Two readings of the process's CPU time: the scheduler's nanosecond counters of the threads
// alive at the moment, and the kernel's total for the whole process (ended threads included),
// which /proc/<pid>/stat gives only in whole clock ticks.
struct CpuSample {
    std::map<std::string, double> sched;
    double stat;
};
CpuSample cpuNow(pid_t pid) {
    return {schedulerMs(pid), statMs(pid)};
}

uint32_t windowPid(xcb_connection_t* c, xcb_window_t window) {
    static const char kName[] = "_NET_WM_PID";
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    if (!atom) return 0;
    const xcb_atom_t pidAtom = atom->atom;
    std::free(atom);
    if (pidAtom == XCB_ATOM_NONE) return 0;
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4) {
        std::memcpy(&pid, xcb_get_property_value(reply), 4);
    }
    std::free(reply);
    return pid;
}

void stopChild(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    double settle = 2, idle = 0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--settle" && first + 1 < argc) {
            settle = std::strtod(argv[++first], nullptr);
        } else if (arg == "--idle" && first + 1 < argc) {
            idle = std::strtod(argv[++first], nullptr);
        } else if (arg == "--") {
            ++first;
            break;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: launch_probe [--settle S] [--idle S] -- program [args]\n");
        return 2;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "launch_probe: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so that the server watches the root before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the probe
        execvp(argv[first], argv + first);
        std::perror("launch_probe: exec");
        _exit(127);
    }

    bool shown = false;
    Clock::time_point shownAt;
    const int fd = xcb_get_file_descriptor(c);
    while (!shown && msBetween(start, Clock::now()) < 30000) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "launch_probe: the program ended before showing a window\n");
            return 1;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY && !shown) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                const Clock::time_point at = Clock::now();
                if (!map->override_redirect) {
                    const uint32_t owner = windowPid(c, map->window);
                    if (owner == 0 || owner == static_cast<uint32_t>(child)) {
                        shown = true;
                        shownAt = at;
                    }
                }
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c)) break;
    }
    if (!shown) {
        std::fprintf(stderr, "launch_probe: no window was shown within 30 s\n");
        stopChild(child);
        return 1;
    }
    std::printf("startup_ms %.1f\n", msBetween(start, shownAt));
    std::printf("rss_shown_kb %ld\n", statusKb(child, "VmRSS"));
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    std::printf("rss_settled_kb %ld\n", statusKb(child, "VmRSS"));

    if (idle > 0) {
        const CpuSample before = cpuNow(child);
        const auto switchesBefore = voluntarySwitches(child);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(idle));
        const CpuSample after = cpuNow(child);
        const auto switchesAfter = voluntarySwitches(child);
        long switches = 0;
        for (const auto& [tid, count] : switchesAfter) {
            const auto earlier = switchesBefore.find(tid);
            switches += count - (earlier == switchesBefore.end() ? 0 : earlier->second);
        }
        std::printf("voluntary_switches %ld\n", switches);
        const double wall = msBetween(from, Clock::now());
        // The fine reading is the growth of every thread. A thread that ended in between took
        // its share with it, and one that came and went is in neither sample: when either may
        // have happened the coarse whole-process reading is the one to trust.
        const double tickMs = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        const double coarse = after.stat - before.stat;
        double cpu = coarse;
        if (!after.sched.empty()) {
            double sched = 0;
            int ended = 0;
            for (const auto& [tid, ms] : after.sched) {
                const auto earlier = before.sched.find(tid);
                sched += ms - (earlier == before.sched.end() ? 0 : earlier->second);
            }
            for (const auto& entry : before.sched) ended += after.sched.count(entry.first) ? 0 : 1;
            std::printf("cpu_sched_ms %.3f\n", sched);
            std::printf("threads_ended %d\n", ended);
            cpu = ended == 0 && coarse <= sched + tickMs ? sched : std::max(coarse, sched);
        }
        std::printf("cpu_stat_ms %.1f\n", after.stat - before.stat);
        std::printf("cpu_ms %.3f\n", cpu);
        std::printf("wall_ms %.1f\n", wall);
    }
    std::printf("hwm_kb %ld\n", statusKb(child, "VmHWM"));
    std::fflush(stdout);
    stopChild(child);
    xcb_disconnect(c);
    return 0;
}
