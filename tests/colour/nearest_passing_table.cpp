// Writes tests/colour/data/nearest_passing.txt: for a few hundred colours,
// each with some thirty (against, ratio) pairs, the colour a plain scan of
// all 16,777,216 colours gives as the nearest that reaches the ratio.
//
//     build/tests/colour/huevora_nearest_passing_table [THREADS] >
//         tests/colour/data/nearest_passing.txt
//
// No pruning: for one colour the distance to every colour of the cube is
// worked out (Ciede2000 on LabOf, as the rule measures it), then every pair
// is answered from it. A pair passes on luminances up to one value and from
// another (the ratio is a rounded quotient of rounded sums, each step
// monotone), so with the cube sorted by luminance the passing colours are a
// run at each end, and the nearest of a run is a running minimum. Every
// answer's run ends are checked with the pass test itself, and for one pair
// a colour the whole cube is counted against the runs.
//
// The pairs lean on the hard cases: againsts that leave the colour just
// short of the ratio, on the lighter and the darker side, greys, saturated
// blues and yellows, and ratios other than the three targets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "huevora/colour.h"

namespace {

using huevora::CieLab;
using huevora::TColor;

constexpr std::uint32_t kCube = 1u << 24;

// A code number #RRGGBB to the packed colour and back.
TColor ColourOf(std::uint32_t code)
{
    return huevora::ColorOfChannels(static_cast<int>(code >> 16), static_cast<int>(code >> 8 & 255),
                                    static_cast<int>(code & 255));
}

double LuminanceOf(std::uint32_t code)
{
    return huevora::RelativeLuminance(huevora::ColorToRgb(ColourOf(code)));
}

// The fixed draw the pairs are chosen with (a linear congruential
// generator, so the table can be made again anywhere).
struct Draw {
    std::uint64_t state = 20261219;
    std::uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    std::uint32_t Colour() { return Next() & 0xFFFFFF; }
};

template <class Work>
void InParallel(unsigned threads, std::uint32_t count, Work work)
{
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([=] {
            for (std::uint32_t i = t; i < count; i += threads)
                work(i);
        });
    for (auto& thread : pool)
        thread.join();
}

struct Case {
    std::uint32_t against;
    std::string ratio;
};

class Scan {
public:
    explicit Scan(unsigned threads) : threads_(threads), lab_(kCube), luminance_(kCube)
    {
        InParallel(threads_, 256, [this](std::uint32_t red) {
            for (std::uint32_t code = red << 16; code < (red + 1) << 16; ++code) {
                lab_[code] = huevora::LabOf(ColourOf(code));
                luminance_[code] = LuminanceOf(code);
            }
        });
        order_.resize(kCube);
        std::iota(order_.begin(), order_.end(), 0u);
        std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t x, std::uint32_t y) {
            return luminance_[x] < luminance_[y];
        });
        sorted_.resize(kCube);
        for (std::uint32_t k = 0; k < kCube; ++k)
            sorted_[k] = luminance_[order_[k]];
        distance_.resize(kCube);
        fromDark_.resize(kCube);
        fromLight_.resize(kCube);
        tiedDark_.resize(kCube);
        tiedLight_.resize(kCube);
    }

    // Distances from `colour` to the whole cube, and the nearest of every
    // run from either end of the luminance order.
    void Measure(std::uint32_t colour)
    {
        colour_ = colour;
        const CieLab target = lab_[colour];
        InParallel(threads_, 256, [&](std::uint32_t red) {
            for (std::uint32_t code = red << 16; code < (red + 1) << 16; ++code)
                distance_[code] = huevora::Ciede2000(target, lab_[code]);
        });
        // A run's nearest is tied when another colour of the run lies at
        // exactly its distance.
        std::uint32_t best = order_[0];
        bool tied = false;
        for (std::uint32_t k = 0; k < kCube; ++k) {
            Take(order_[k], best, tied);
            fromDark_[k] = best;
            tiedDark_[k] = tied;
        }
        best = order_[kCube - 1];
        tied = false;
        for (std::uint32_t k = kCube; k-- > 0;) {
            Take(order_[k], best, tied);
            fromLight_[k] = best;
            tiedLight_[k] = tied;
        }
    }

    // Ratios that make the runs start where their nearest colour is tied:
    // against black, the run from the lighter end; against white, from the
    // darker. Written with 17 digits, so they read back as the same double.
    std::vector<Case> TieCases() const
    {
        std::vector<Case> cases;
        char text[40];
        for (std::uint32_t k = kCube - 1; k > kCube / 2; --k) {
            if (tiedLight_[k] && sorted_[k] > sorted_[k - 1]) {
                std::snprintf(text, sizeof text, "%.17g",
                              huevora::ContrastRatioOfLuminances(sorted_[k], luminance_[0]));
                cases.push_back({0x000000, text});
                break;
            }
        }
        for (std::uint32_t k = 0; k < kCube / 2; ++k) {
            if (tiedDark_[k] && sorted_[k] < sorted_[k + 1]) {
                std::snprintf(text, sizeof text, "%.17g",
                              huevora::ContrastRatioOfLuminances(sorted_[k], luminance_[0xFFFFFF]));
                cases.push_back({0xFFFFFF, text});
                break;
            }
        }
        return cases;
    }

    // The answer for one pair, or -1 for none; `tied` tells whether another
    // passing colour lies at exactly the answer's distance.
    long long Answer(std::uint32_t against, double ratio, bool countAll, bool& tied)
    {
        tied = false;
        const double la = luminance_[against];
        const auto passes = [&](double l) {
            return huevora::ContrastRatioOfLuminances(l, la) >= ratio;
        };
        if (passes(luminance_[colour_]))
            return colour_;
        const auto begin = sorted_.begin();
        const auto middle = std::lower_bound(begin, sorted_.end(), la);
        const auto darkEnd = std::partition_point(begin, middle, passes);
        const auto lightBegin =
            std::partition_point(middle, sorted_.end(), [&](double l) { return !passes(l); });
        const std::uint32_t dark = static_cast<std::uint32_t>(darkEnd - begin);
        const std::uint32_t light = static_cast<std::uint32_t>(lightBegin - begin);
        Check(dark == 0 || passes(sorted_[dark - 1]));
        Check(dark == kCube || !passes(sorted_[dark]) || dark == light);
        Check(light == kCube || passes(sorted_[light]));
        Check(light == 0 || !passes(sorted_[light - 1]) || light == dark);
        if (countAll) {
            std::uint32_t count = 0;
            for (std::uint32_t code = 0; code < kCube; ++code)
                count += passes(luminance_[code]) ? 1 : 0;
            Check(count == dark + (kCube - light));
        }
        long long answer = -1;
        if (dark > 0) {
            answer = fromDark_[dark - 1];
            tied = tiedDark_[dark - 1];
        }
        if (light < kCube) {
            const std::uint32_t other = fromLight_[light];
            if (answer < 0) {
                answer = other;
                tied = tiedLight_[light];
            } else if (distance_[other] == distance_[answer]) {
                answer = std::min<long long>(answer, other);
                tied = true;
            } else if (distance_[other] < distance_[answer]) {
                answer = other;
                tied = tiedLight_[light];
            }
        }
        return answer;
    }

    double Ratio(std::uint32_t x, std::uint32_t y) const
    {
        return huevora::ContrastRatioOfLuminances(luminance_[x], luminance_[y]);
    }

private:
    std::uint32_t Nearer(std::uint32_t x, std::uint32_t y) const
    {
        if (distance_[x] != distance_[y])
            return distance_[x] < distance_[y] ? x : y;
        return std::min(x, y);
    }

    void Take(std::uint32_t x, std::uint32_t& best, bool& tied) const
    {
        if (x == best)
            return;
        if (distance_[x] < distance_[best]) {
            best = x;
            tied = false;
        } else if (distance_[x] == distance_[best]) {
            best = std::min(x, best);
            tied = true;
        }
    }

    static void Check(bool holds)
    {
        if (!holds) {
            std::fputs("a passing run is not a run: the scan cannot be trusted\n", stderr);
            std::exit(1);
        }
    }

    unsigned threads_;
    std::vector<CieLab> lab_;
    std::vector<double> luminance_;
    std::vector<std::uint32_t> order_;
    std::vector<double> sorted_;
    std::vector<double> distance_;
    std::vector<std::uint32_t> fromDark_, fromLight_;
    std::vector<std::uint8_t> tiedDark_, tiedLight_;
    std::uint32_t colour_ = 0;
};

constexpr std::uint32_t kHardColours[] = {
    0x000000, 0xFFFFFF, 0x777777, 0x767676, 0x808080, 0x7F7F7F, 0x595959, 0xA0A0A0, 0x010101,
    0xFEFEFE, 0x0000FF, 0x0000EE, 0x1010FF, 0x2222CC, 0x000080, 0x00008B, 0x3300FF, 0x6600FF,
    0xFFFF00, 0xFFFF33, 0xEEEE00, 0xCCCC00, 0xFFFFE0, 0xFFD700, 0xFF0000, 0x00FF00, 0x00FFFF,
    0xFF00FF, 0xE55A0B, 0x336699, 0x4682B4, 0x7A7B7C, 0x00001A, 0x1A0033, 0xFF7F50, 0x800080,
    0x008000, 0xFFA500, 0xC0C0C0, 0x404040, 0x202020, 0xE0E0E0, 0x7F00FF, 0x00CED1,
};
constexpr std::uint32_t kHardAgainsts[] = {0xFFFFFF, 0x000000, 0x777777, 0x0000FF,
                                           0xFFFF00, 0x808080, 0x3366FF, 0xFFFFE0};
constexpr int kRandomColours = 300;

// Pairs for one colour: for each target, the greys that leave it just
// short on either side, random againsts that leave it short by under a
// tenth (lighter and darker), random againsts and hard ones; then other
// ratios.
std::vector<Case> CasesFor(std::uint32_t colour, const Scan& scan, Draw& draw)
{
    std::vector<Case> cases;
    const double lc = LuminanceOf(colour);
    for (const char* text : {"3", "4.5", "7"}) {
        const double ratio = std::strtod(text, nullptr);
        // Of the greys on each side that fail, the one nearest the ratio.
        for (const bool lighter : {false, true}) {
            long long chosen = -1;
            double most = 0;
            for (std::uint32_t v = 0; v < 256; ++v) {
                const std::uint32_t grey = v * 0x010101;
                const double r = scan.Ratio(colour, grey);
                if ((LuminanceOf(grey) > lc) == lighter && r < ratio && r > most) {
                    most = r;
                    chosen = grey;
                }
            }
            if (chosen >= 0)
                cases.push_back({static_cast<std::uint32_t>(chosen), text});
        }
        for (const bool lighter : {false, true, false, true}) {
            for (int attempt = 0; attempt < 20000; ++attempt) {
                const std::uint32_t against = draw.Colour();
                const double r = scan.Ratio(colour, against);
                if ((LuminanceOf(against) > lc) == lighter && r < ratio && r >= 0.9 * ratio) {
                    cases.push_back({against, text});
                    break;
                }
            }
        }
        cases.push_back({draw.Colour(), text});
        cases.push_back({draw.Colour(), text});
        for (int k = 0; k < 2; ++k)
            cases.push_back({kHardAgainsts[draw.Next() % std::size(kHardAgainsts)], text});
    }
    for (int k = 0; k < 6; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 1 + (draw.Next() % 2001) / 100.0);
        cases.push_back({draw.Colour(), text});
    }
    return cases;
}

}  // namespace

int main(int argc, char** argv)
{
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 4;
    Scan scan(threads ? threads : 1);
    Draw draw;
    std::vector<std::uint32_t> colours(std::begin(kHardColours), std::end(kHardColours));
    for (int k = 0; k < kRandomColours; ++k)
        colours.push_back(draw.Colour());
    std::printf(
        "# The nearest colour that reaches a ratio, by a plain scan of the cube\n"
        "# (tests/colour/nearest_passing_table.cpp). \"= RRGGBB\" starts a colour;\n"
        "# each line after it: against, ratio, answer (or none), and \"tie\" where\n"
        "# another passing colour lies at exactly the answer's distance.\n");
    long long total = 0;
    for (const std::uint32_t colour : colours) {
        scan.Measure(colour);
        std::printf("= %06X\n", colour);
        std::vector<Case> cases = CasesFor(colour, scan, draw);
        for (const Case& tie : scan.TieCases())
            cases.push_back(tie);
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const double ratio = std::strtod(cases[k].ratio.c_str(), nullptr);
            bool tied = false;
            const long long answer = scan.Answer(cases[k].against, ratio, k == 0, tied);
            if (answer < 0)
                std::printf("%06X %s none\n", cases[k].against, cases[k].ratio.c_str());
            else
                std::printf("%06X %s %06llX%s\n", cases[k].against, cases[k].ratio.c_str(), answer,
                            tied ? " tie" : "");
        }
        total += static_cast<long long>(cases.size());
        std::fprintf(stderr, "\r%lld pairs", total);
    }
    std::fprintf(stderr, "\n");
    return 0;
}
