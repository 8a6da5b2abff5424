// Start-up of a desktop program as a user meets it: the time from exec to its
// first window on screen and to the first painted frame in that window, the
// CPU time it took to get there, and the memory it holds one second later. Two programs run
// alternately in pairs on a private Xvfb (the order swapped every pair), so a busy machine slows
// both alike: the per-pair ratios hold where absolute times do not.
//
// A frame counts as painted when X DAMAGE reports drawing in the window and
// the window's pixels are no longer all one colour: the server's own clearing
// of a new window is damage too, but blank.
//
// Usage: huevora_startup_bench [-n PAIRS] [-v] PROGRAM BASELINE

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include "XcbReply.h"
#include "measured_program.h"
#include "private_xvfb.h"
#include "quantile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using huevora::XcbReply;

constexpr auto kGiveUpAfter = std::chrono::seconds(30);
constexpr auto kSettleBeforeMemory = std::chrono::seconds(1);
// Only used when DAMAGE said nothing for this long after the map: the window
// is then looked at directly, so a lost race cannot hang the run (and the
// run says so, as its time is then late by up to this much).
constexpr int kQuietPollMs = 100;

double MsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Sample {
    double map_ms = 0;
    double paint_ms = 0;
    double cpu_ms = 0;  // on-CPU time of all its threads up to the first frame
    double rss_mib = 0;
    double pss_mib = 0;
    double uss_mib = 0;
    int width = 0;  // of the window measured, to see that both are the same size
    int height = 0;
};

// One field of a /proc file in kB ("VmRSS:   31234 kB"), as MiB; 0 if absent.
double ProcFieldMib(const std::string& path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() &&
            line[key.size()] == ':')
            return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
    }
    return 0;
}

// Time the process has spent on a CPU, over all its threads, in ms. Unlike
// wall-clock time it barely changes when other work competes for the cores.
double CpuMs(pid_t pid)
{
    double total_ns = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns)
            total_ns += ns;
    }
    return total_ns / 1e6;
}

class Display {
public:
    explicit Display(const std::string& name) : connection_(xcb_connect(name.c_str(), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to " + name);
        // The programs under test must not inherit our connection.
        fcntl(xcb_get_file_descriptor(connection_), F_SETFD, FD_CLOEXEC);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || !damage->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        damage_notify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        const XcbReply version(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));

        // Every new top-level window and its mapping, whoever makes it.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    uint8_t DamageNotify() const { return damage_notify_; }

    // True once the window shows more than one colour.
    bool IsPainted(xcb_window_t window) const
    {
        const XcbReply geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!geometry)
            return false;
        const XcbReply image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr));
        if (!image)
            return false;
        const uint8_t* data = xcb_get_image_data(image.get());
        const int length = xcb_get_image_data_length(image.get());
        // 24-bit depth is stored as 32 bits a pixel; the top byte is padding.
        uint32_t first;
        std::memcpy(&first, data, sizeof first);
        for (int i = 4; i + 4 <= length; i += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, data + i, sizeof pixel);
            if (((pixel ^ first) & 0x00FFFFFFu) != 0)
                return true;
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damage_notify_ = 0;
};

// The private server, our connection to it, and the XDG_RUNTIME_DIR the
// programs get (as on a desktop session; Qt complains without one).
class Harness {
public:
    explicit Harness(bool verbose) : display_(server_.Name()), verbose_(verbose)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "huevora-runtime.XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a runtime folder");
        runtime_dir_ = pattern;
    }
    ~Harness()
    {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_dir_, ignored);
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Sample Measure(const std::string& path);

private:
    PrivateServer server_;
    Display display_;
    std::string runtime_dir_;
    bool verbose_;
};

Sample Harness::Measure(const std::string& path)
{
    xcb_connection_t* const c = display_.Connection();
    // Events left from the previous program (its windows going away).
    while (const XcbReply stale{xcb_poll_for_event(c)}) {
    }

    Sample sample;
    const Clock::time_point start = Clock::now();
    Program program(path, server_.Name(), runtime_dir_, verbose_);

    xcb_window_t top = XCB_NONE;
    std::vector<std::pair<xcb_window_t, xcb_damage_damage_t>> watched;
    std::optional<Clock::time_point> painted;
    bool found_by_looking = false;

    while (!painted) {
        const Clock::time_point now = Clock::now();
        if (now - start > kGiveUpAfter)
            throw std::runtime_error(path + ": no painted frame within 30 s");
        const XcbReply event(xcb_poll_for_event(c));
        if (!event) {
            if (xcb_connection_has_error(c))
                throw std::runtime_error("lost the X server");
            if (program.HasExited())
                throw std::runtime_error(path + " exited before its first frame");
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            if (poll(&fd, 1, kQuietPollMs) == 0 && top != XCB_NONE && display_.IsPainted(top)) {
                painted = Clock::now();
                found_by_looking = true;
            }
            continue;
        }
        const Clock::time_point received = Clock::now();
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from birth: the first frame cannot slip past.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (created->parent == display_.Root()) {
                const xcb_damage_damage_t damage = xcb_generate_id(c);
                xcb_damage_create(c, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                watched.emplace_back(created->window, damage);
                xcb_flush(c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (top == XCB_NONE && mapped->event == display_.Root() && !mapped->override_redirect) {
                top = mapped->window;
                sample.map_ms = MsSince(start, received);
                const XcbReply geometry(
                    xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
                if (geometry) {
                    sample.width = geometry->width;
                    sample.height = geometry->height;
                }
            }
        } else if (type == display_.DamageNotify()) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            // Clear the report so that the next drawing is reported again.
            xcb_damage_subtract(c, damaged->damage, XCB_NONE, XCB_NONE);
            xcb_flush(c);
            if (damaged->drawable == top && display_.IsPainted(top))
                painted = received;
        }
        // Errors (type 0) are windows gone before their watch was set: harmless.
    }
    sample.paint_ms = MsSince(start, *painted);
    sample.cpu_ms = CpuMs(program.Pid());
    if (found_by_looking)
        std::fprintf(stderr, "note: %s: first frame found by looking, not by DAMAGE\n",
                     path.c_str());

    std::this_thread::sleep_for(kSettleBeforeMemory);
    const std::string proc = "/proc/" + std::to_string(program.Pid());
    sample.rss_mib = ProcFieldMib(proc + "/status", "VmRSS");
    sample.pss_mib = ProcFieldMib(proc + "/smaps_rollup", "Pss");
    sample.uss_mib = ProcFieldMib(proc + "/smaps_rollup", "Private_Clean") +
                     ProcFieldMib(proc + "/smaps_rollup", "Private_Dirty");

    for (const auto& [window, damage] : watched)
        xcb_damage_destroy(c, damage);
    xcb_flush(c);
    return sample;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: huevora_startup_bench [-n PAIRS] [-v] PROGRAM BASELINE\n"
                 "  Runs PROGRAM and BASELINE alternately on a private Xvfb, PAIRS times\n"
                 "  each (default 21, after one unmeasured warm-up run of each), and prints\n"
                 "  the medians of: time to the first mapped window and to the first painted\n"
                 "  frame, CPU time up to that frame, and RSS, PSS and USS one second later;\n"
                 "  with the median and the quartiles of PROGRAM/BASELINE over the pairs.\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::optional<BenchArguments> arguments = ReadBenchArguments(argc, argv, 21);
    if (!arguments)
        return Usage();
    const int pairs = arguments->count;
    const bool verbose = arguments->verbose;
    const std::vector<std::string>& programs = arguments->programs;

    try {
        Harness harness(verbose);

        // Fills the page cache and the font cache for both before anything counts.
        harness.Measure(programs[0]);
        harness.Measure(programs[1]);

        std::vector<Sample> program_samples, baseline_samples;
        for (int pair = 0; pair < pairs; ++pair) {
            // Swapping the order cancels any advantage of going first or second.
            Sample a, b;
            if (pair % 2 == 0) {
                a = harness.Measure(programs[0]);
                b = harness.Measure(programs[1]);
            } else {
                b = harness.Measure(programs[1]);
                a = harness.Measure(programs[0]);
            }
            program_samples.push_back(a);
            baseline_samples.push_back(b);
            if (verbose)
                std::fprintf(stderr,
                             "pair %2d: map %6.1f / %6.1f ms, paint %6.1f / %6.1f ms, "
                             "CPU %6.1f / %6.1f ms, RSS %5.1f / %5.1f MiB, "
                             "window %dx%d / %dx%d\n",
                             pair + 1, a.map_ms, b.map_ms, a.paint_ms, b.paint_ms, a.cpu_ms,
                             b.cpu_ms, a.rss_mib, b.rss_mib, a.width, a.height, b.width, b.height);
        }

        struct Row {
            const char* name;
            const char* unit;
            double Sample::*field;
        };
        const Row rows[] = {
            {"first mapped window", "ms", &Sample::map_ms},
            {"first painted frame", "ms", &Sample::paint_ms},
            {"CPU to that frame", "ms", &Sample::cpu_ms},
            {"RSS after 1 s", "MiB", &Sample::rss_mib},
            {"PSS after 1 s", "MiB", &Sample::pss_mib},
            {"USS after 1 s", "MiB", &Sample::uss_mib},
        };
        std::printf("%d pair%s on a private Xvfb, order swapped every pair; medians\n", pairs,
                    pairs == 1 ? "" : "s");
        std::printf("%-24s %20s %20s   %s\n", "", BaseName(programs[0]).c_str(),
                    BaseName(programs[1]).c_str(), "ratio per pair: median (quartiles)");
        for (const Row& row : rows) {
            std::vector<double> mine, base, ratio;
            for (int i = 0; i < pairs; ++i) {
                mine.push_back(program_samples[i].*row.field);
                base.push_back(baseline_samples[i].*row.field);
                ratio.push_back(base.back() > 0 ? mine.back() / base.back() : 0);
            }
            std::printf("%-20s %-3s %20.1f %20.1f   %.2f (%.2f-%.2f)\n", row.name, row.unit,
                        Quantile(mine, 0.5), Quantile(base, 0.5), Quantile(ratio, 0.5),
                        Quantile(ratio, 0.25), Quantile(ratio, 0.75));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "huevora_startup_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
