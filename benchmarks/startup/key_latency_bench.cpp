// How long a slider key takes to reach the screen in every window of a
// program: the time from a real key press (XTest) to the last drawing X DAMAGE
// reports among the program's windows, over many keys, against a trivial Qt
// slider window driven the same way in the same run. Both programs stay
// running side by side on a private Xvfb and take the keys in alternating
// blocks, so a busy machine slows both alike.
//
// Huevora is measured with its contrast (Ctrl+K), colour-vision
// (Ctrl+Shift+K) and palette (Ctrl+L) windows open beside the main one, whose
// red slider has the keyboard focus; the keys alternate Right and Left so the
// colour changes on every key and stays near where it started.
//
// Usage: huevora_key_latency_bench [-n KEYS] [-v] HUEVORA TRIVIAL

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "XcbReply.h"
#include "measured_program.h"
#include "private_xvfb.h"
#include "quantile.h"

namespace {

using Clock = std::chrono::steady_clock;
using huevora::XcbReply;

// A key's drawing is over once the program's windows have been quiet this
// long; well above a frame, and above any coalescing timer of the program.
constexpr auto kQuiet = std::chrono::milliseconds(150);
// Longer after a change of focus, which repaints a window as it activates.
constexpr auto kQuietAfterFocus = std::chrono::milliseconds(400);
constexpr auto kGiveUpAfter = std::chrono::seconds(30);
constexpr int kBlock = 10;  // keys a program takes before the other has its turn

// Keysyms (X11/keysymdef.h) of the keys sent.
constexpr xcb_keysym_t kRight = 0xff53, kLeft = 0xff51, kControl = 0xffe3, kShift = 0xffe1,
                       kLetterK = 0x006b, kLetterL = 0x006c;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Our connection: every top-level window watched for drawing from its
// creation, each marked with the program that was starting then.
class Screen {
public:
    explicit Screen(const std::string& name) : c_(xcb_connect(name.c_str(), nullptr))
    {
        if (xcb_connection_has_error(c_))
            throw std::runtime_error("cannot connect to " + name);
        fcntl(xcb_get_file_descriptor(c_), F_SETFD, FD_CLOEXEC);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        if (damage == nullptr || !damage->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        damage_notify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        const XcbReply version(
            xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c_, &xcb_test_id);
        if (xtest == nullptr || !xtest->present)
            throw std::runtime_error("the X server has no XTEST extension");

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
        ReadKeyboardMap();
    }
    ~Screen() { xcb_disconnect(c_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void SetOwner(int owner) { owner_ = owner; }
    // Top-level windows the program has mapped, in the order it mapped them.
    const std::vector<xcb_window_t>& Mapped(int owner) { return mapped_[owner]; }

    // Handles events until `until` says stop, or throws after kGiveUpAfter.
    template <typename Until>
    void Pump(const Program& program, Until until)
    {
        const Clock::time_point start = Clock::now();
        while (!until()) {
            if (Clock::now() - start > kGiveUpAfter)
                throw std::runtime_error("nothing happened within 30 s");
            const XcbReply event(xcb_poll_for_event(c_));
            if (!event) {
                if (xcb_connection_has_error(c_))
                    throw std::runtime_error("lost the X server");
                if (program.HasExited())
                    throw std::runtime_error("a program under test ended");
                pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
                poll(&fd, 1, 5);
                continue;
            }
            Handle(event.get(), Clock::now());
        }
    }

    // Waits until the windows of `owner` have drawn nothing for `quiet`.
    // Returns when they last drew after `since` and how many of them did.
    std::pair<std::optional<Clock::time_point>, int> WaitQuiet(const Program& program, int owner,
                                                               Clock::time_point since,
                                                               Clock::duration quiet)
    {
        drawn_.clear();
        last_ = std::nullopt;
        counting_ = owner;
        Pump(program, [&] { return Clock::now() - last_.value_or(since) > quiet; });
        counting_ = -1;
        return {last_, static_cast<int>(drawn_.size())};
    }

    // How many drawing reports each window gave in the last wait.
    const std::map<xcb_window_t, int>& Drawn() const { return drawn_; }

    void Key(xcb_keysym_t keysym, bool press)
    {
        const auto code = keycodes_.find(keysym);
        if (code == keycodes_.end())
            throw std::runtime_error("no key for a keysym the run needs");
        xcb_test_fake_input(c_, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code->second,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    void Tap(std::initializer_list<xcb_keysym_t> chord)
    {
        for (xcb_keysym_t k : chord)
            Key(k, true);
        for (auto k = std::rbegin(chord); k != std::rend(chord); ++k)
            Key(*k, false);
        xcb_flush(c_);
    }
    void Focus(xcb_window_t window)
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    // Places the window so that it overlaps no other: drawing under another
    // window is clipped away and would never be reported.
    void Place(xcb_window_t window)
    {
        const XcbReply geometry(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
        if (!geometry)
            return;
        if (next_x_ + geometry->width > kScreenWidth) {
            next_x_ = 0;
            next_y_ = row_bottom_;
        }
        const uint32_t position[] = {static_cast<uint32_t>(next_x_),
                                     static_cast<uint32_t>(next_y_)};
        xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
        xcb_flush(c_);
        next_x_ += geometry->width + 8;
        row_bottom_ = std::max(row_bottom_, next_y_ + geometry->height + 8);
    }

    static constexpr int kScreenWidth = 3200;

private:
    void ReadKeyboardMap()
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const XcbReply map(xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(count)),
            nullptr));
        if (!map)
            throw std::runtime_error("cannot read the keyboard map");
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < map->keysyms_per_keycode; ++j)
                keycodes_.emplace(syms[i * map->keysyms_per_keycode + j],
                                  static_cast<xcb_keycode_t>(setup->min_keycode + i));
    }

    void Handle(xcb_generic_event_t* event, Clock::time_point received)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent == root_) {
                xcb_damage_create(c_, xcb_generate_id(c_), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                owners_[created->window] = owner_;
                xcb_flush(c_);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const auto owner = owners_.find(mapped->window);
            if (mapped->event == root_ && !mapped->override_redirect && owner != owners_.end())
                mapped_[owner->second].push_back(mapped->window);
        } else if (type == damage_notify_) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            // Cleared so that the next drawing is reported again.
            xcb_damage_subtract(c_, damaged->damage, XCB_NONE, XCB_NONE);
            xcb_flush(c_);
            const auto owner = owners_.find(damaged->drawable);
            if (counting_ >= 0 && owner != owners_.end() && owner->second == counting_) {
                last_ = received;
                ++drawn_[damaged->drawable];
            }
        }
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damage_notify_ = 0;
    std::map<xcb_keysym_t, xcb_keycode_t> keycodes_;
    std::map<xcb_window_t, int> owners_;
    std::map<int, std::vector<xcb_window_t>> mapped_;
    int owner_ = -1;
    int counting_ = -1;
    std::optional<Clock::time_point> last_;
    std::map<xcb_window_t, int> drawn_;  // reports a window
    int next_x_ = 0, next_y_ = 0, row_bottom_ = 0;
};

struct Measured {
    std::vector<double> ms;    // key to the last window drawn, one a key
    std::vector<int> windows;  // windows drawn, one a key
    int unseen = 0;            // keys after which nothing was drawn
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: huevora_key_latency_bench [-n KEYS] [-v] HUEVORA TRIVIAL\n"
                 "  Starts HUEVORA with its contrast, colour-vision and palette windows and\n"
                 "  TRIVIAL (one slider and a label) on a private Xvfb, sends each KEYS\n"
                 "  slider keys (default 200) in alternating blocks of %d, and prints the\n"
                 "  median and 95th percentile from a key to the last of a program's windows\n"
                 "  drawn, and the ratio of the 95th percentiles.\n",
                 kBlock);
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::optional<BenchArguments> arguments = ReadBenchArguments(argc, argv, 200);
    if (!arguments)
        return Usage();
    const int keys = arguments->count;
    const bool verbose = arguments->verbose;
    const std::vector<std::string>& programs = arguments->programs;

    std::string home = std::filesystem::temp_directory_path() / "huevora-keys.XXXXXX";
    if (mkdtemp(home.data()) == nullptr) {
        std::fprintf(stderr, "huevora_key_latency_bench: cannot make a home folder\n");
        return 1;
    }
    int status = 0;
    try {
        PrivateServer server("3200x1800x24");
        Screen screen(server.Name());
        constexpr int kHuevora = 0, kTrivial = 1;

        screen.SetOwner(kHuevora);
        Program huevora(programs[0], server.Name(), home, verbose, home);
        screen.Pump(huevora, [&] { return !screen.Mapped(kHuevora).empty(); });
        const xcb_window_t main_window = screen.Mapped(kHuevora).front();
        screen.Place(main_window);
        // Each window is asked for from the main one, which has the keyboard.
        const std::initializer_list<xcb_keysym_t> commands[] = {
            {kControl, kLetterK}, {kControl, kShift, kLetterK}, {kControl, kLetterL}};
        size_t wanted = 1;
        for (const auto& command : commands) {
            screen.Focus(main_window);
            screen.WaitQuiet(huevora, kHuevora, Clock::now(), kQuietAfterFocus);
            screen.Tap(command);
            ++wanted;
            screen.Pump(huevora, [&] { return screen.Mapped(kHuevora).size() >= wanted; });
            screen.Place(screen.Mapped(kHuevora).back());
        }

        screen.SetOwner(kTrivial);
        Program trivial(programs[1], server.Name(), home, verbose, home);
        screen.Pump(trivial, [&] { return !screen.Mapped(kTrivial).empty(); });
        const xcb_window_t trivial_window = screen.Mapped(kTrivial).front();
        screen.Place(trivial_window);

        Measured measured[2];
        const Program* const running[2] = {&huevora, &trivial};
        const xcb_window_t focus[2] = {main_window, trivial_window};
        bool right[2] = {true, true};
        // One unmeasured block each first: caches, fonts, first layouts.
        for (int done = -kBlock; done < keys; done += kBlock) {
            for (int p : {kHuevora, kTrivial}) {
                screen.Focus(focus[p]);
                screen.WaitQuiet(*running[p], p, Clock::now(), kQuietAfterFocus);
                for (int k = 0; k < kBlock && done + k < keys; ++k) {
                    const Clock::time_point pressed = Clock::now();
                    screen.Tap({right[p] ? kRight : kLeft});
                    right[p] = !right[p];
                    const auto [last, windows] = screen.WaitQuiet(*running[p], p, pressed, kQuiet);
                    if (done < 0)
                        continue;
                    if (!last) {
                        ++measured[p].unseen;
                        continue;
                    }
                    measured[p].ms.push_back(Ms(*last - pressed));
                    if (verbose) {
                        std::fprintf(stderr, "%s key %3d: %6.1f ms, reports",
                                     p == kHuevora ? "huevora" : "trivial", done + k + 1,
                                     Ms(*last - pressed));
                        for (const auto& [window, reports] : screen.Drawn())
                            std::fprintf(stderr, " %d", reports);
                        std::fprintf(stderr, "\n");
                    }
                    measured[p].windows.push_back(windows);
                }
            }
        }

        std::printf("%d keys each on a private Xvfb, in alternating blocks of %d\n", keys, kBlock);
        std::printf("%-26s %8s %8s %8s %8s\n", "key to last window drawn", "median", "p95", "max",
                    "windows");
        const char* names[2] = {"huevora (4 windows)", "trivial Qt slider"};
        for (int p : {kHuevora, kTrivial}) {
            const Measured& m = measured[p];
            if (m.ms.empty())
                throw std::runtime_error(std::string(names[p]) + " drew nothing after its keys");
            double windows = 0;
            for (int w : m.windows)
                windows += w;
            std::printf("%-26s %6.1fms %6.1fms %6.1fms %8.2f%s\n", names[p], Quantile(m.ms, 0.5),
                        Quantile(m.ms, 0.95), *std::max_element(m.ms.begin(), m.ms.end()),
                        windows / static_cast<double>(m.windows.size()),
                        m.unseen > 0
                            ? (" (" + std::to_string(m.unseen) + " keys drew nothing)").c_str()
                            : "");
        }
        std::printf("ratio of the 95th percentiles: %.2f\n",
                    Quantile(measured[kHuevora].ms, 0.95) / Quantile(measured[kTrivial].ms, 0.95));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "huevora_key_latency_bench: %s\n", error.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
