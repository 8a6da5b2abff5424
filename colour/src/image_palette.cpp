#include "huevora/image_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "huevora/gamut.h"
#include "huevora/lab.h"
#include "huevora/names.h"
#include "image_clusters.h"

namespace huevora {
namespace {

// Oklab is held in fixed point, 2^-28 a step, so that every sum of weighted
// coordinates is a whole number (at most 2^32 pixels times 2^28 fits 64
// bits): moving a colour from one cluster to another adds and subtracts
// exactly, and a cluster's mean does not depend on the order its members
// came in. The step lies far below what the 8-bit result can show.
constexpr double kFixedScale = 268435456.0;  // 2^28
constexpr double kFixedStep = 1 / kFixedScale;

// Distances through the triangle inequality are compared with this much to
// spare, so that rounding in a bound never lets a colour keep a cluster that
// another centre is nearer to, nor one at the same distance with a lower
// index: the bounds only save work, the result is the plain k-means one.
constexpr double kSlack = 1e-10;

// Each round of k-means either moves a colour or ends the refinement; this
// many is beyond what a photograph needs (a few hundred on a noisy one), and
// only bounds the time of a pathological image.
constexpr int kMostRounds = kMostImageRefinementRounds;

// Below this many pixels the colours are counted by sorting them; above it,
// in a table of a count for every 24-bit code (64 MiB, its pages zeroed by
// the system as they are first touched).
constexpr std::size_t kSortedPixels = std::size_t{1} << 18;
constexpr std::size_t kCodes = std::size_t{1} << 24;

// Above this many distinct colours k-means first works on the means of
// cells of the RGB cube, far fewer points, then goes on from there over the
// colours themselves.
constexpr std::size_t kCoarseAbove = 65536;

// Progress is reported about once for this many pixels, colours or visits
// of a colour.
constexpr std::size_t kReportEvery = std::size_t{1} << 18;

// The caller's progress call, kept monotonic and remembered once it has
// asked to stop.
class Reporter {
public:
    explicit Reporter(const TImageProgress& progress) : progress_(progress) {}

    bool At(double done)
    {
        if (stopped_)
            return false;
        if (!progress_)
            return true;
        done = std::clamp(done, last_, 1.0);
        last_ = done;
        stopped_ = !progress_(done);
        return !stopped_;
    }

private:
    const TImageProgress& progress_;
    double last_ = 0;
    bool stopped_ = false;
};

// The distinct colours of the pixels that count, as 0xRRGGBB in ascending
// order, with how many pixels have each.
struct Histogram {
    std::vector<std::uint32_t> rgb;
    std::vector<std::uint32_t> counts;
    std::uint64_t total = 0;
};

// A pixel counts when its alpha is at least 128: its top bit.
constexpr std::uint32_t Counts(std::uint32_t argb)
{
    return argb >> 31;
}

void CountBySorting(const TImagePixels& image, Histogram& histogram)
{
    std::vector<std::uint32_t> keys;
    keys.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = image.pixels + static_cast<std::size_t>(y) * image.stride;
        for (int x = 0; x < image.width; ++x)
            if (Counts(row[x]))
                keys.push_back(row[x] & 0xFFFFFF);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 0; k < keys.size();) {
        std::size_t end = k + 1;
        while (end < keys.size() && keys[end] == keys[k])
            ++end;
        histogram.rgb.push_back(keys[k]);
        histogram.counts.push_back(static_cast<std::uint32_t>(end - k));
        k = end;
    }
    histogram.total = keys.size();
}

struct FreeTable {
    void operator()(std::uint32_t* table) const { std::free(table); }
};

bool CountInTable(const TImagePixels& image, Reporter& reporter, Histogram& histogram)
{
    const std::unique_ptr<std::uint32_t[], FreeTable> table(
        static_cast<std::uint32_t*>(std::calloc(kCodes, sizeof(std::uint32_t))));
    if (!table)
        throw std::bad_alloc();
    const int rowsPerReport = static_cast<int>(
        std::max<std::size_t>(1, kReportEvery / static_cast<std::size_t>(image.width)));
    std::uint64_t total = 0;
    for (int y = 0; y < image.height; ++y) {
        if (y % rowsPerReport == 0 && !reporter.At(0.25 * y / image.height))
            return false;
        const std::uint32_t* row = image.pixels + static_cast<std::size_t>(y) * image.stride;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = row[x];
            table[argb & 0xFFFFFF] += Counts(argb);
            total += Counts(argb);
        }
    }
    histogram.total = total;
    for (std::size_t code = 0; code < kCodes; ++code) {
        if (code % (kCodes / 16) == 0 && !reporter.At(0.25 + 0.05 * code / kCodes))
            return false;
        if (table[code]) {
            histogram.rgb.push_back(static_cast<std::uint32_t>(code));
            histogram.counts.push_back(table[code]);
        }
    }
    return true;
}

TColor ColourOfRgb(std::uint32_t rgb)
{
    return ColorOfChannels(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                           static_cast<int>(rgb & 0xFF));
}

std::uint32_t RgbOfColour(TColor colour)
{
    return static_cast<std::uint32_t>(RedOf(colour)) << 16 |
           static_cast<std::uint32_t>(GreenOf(colour)) << 8 |
           static_cast<std::uint32_t>(BlueOf(colour));
}

// A distinct colour (or the mean of a cell of them) in fixed-point Oklab,
// with the number of pixels it stands for.
struct Point {
    std::array<std::int32_t, 3> lab;
    std::uint32_t weight;
};

using Centre = std::array<double, 3>;
using Sums = std::array<std::int64_t, 3>;

std::int32_t Fixed(double x)
{
    return static_cast<std::int32_t>(std::lround(x * kFixedScale));
}

double SquaredDistance(const Point& p, const Centre& c)
{
    const double dL = p.lab[0] * kFixedStep - c[0];
    const double da = p.lab[1] * kFixedStep - c[1];
    const double db = p.lab[2] * kFixedStep - c[2];
    return dL * dL + da * da + db * db;
}

double SquaredDistance(const Centre& x, const Centre& y)
{
    const double dL = x[0] - y[0], da = x[1] - y[1], db = x[2] - y[2];
    return dL * dL + da * da + db * db;
}

Centre MeanOf(const Sums& sums, std::uint64_t weight)
{
    const double w = static_cast<double>(weight);
    return {static_cast<double>(sums[0]) / w * kFixedStep,
            static_cast<double>(sums[1]) / w * kFixedStep,
            static_cast<double>(sums[2]) / w * kFixedStep};
}

// Xiaolin Wu's colour quantiser (Graphics Gems II, 1991) over a histogram
// of Oklab in 32 cells an axis, spread over the colours' own extent: boxes
// of cells are split, the one of most variance first, where the split
// leaves the least variance, and their means seed k-means.
class WuQuantiser {
public:
    explicit WuQuantiser(const std::vector<Point>& points) : moments_(kSide * kSide * kSide)
    {
        std::array<std::int32_t, 3> low{}, high{};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = high[axis] = points.front().lab[axis];
            for (const Point& p : points) {
                low[axis] = std::min(low[axis], p.lab[axis]);
                high[axis] = std::max(high[axis], p.lab[axis]);
            }
        }
        for (const Point& p : points) {
            std::array<int, 3> cell{};
            for (int axis = 0; axis < 3; ++axis)
                cell[axis] = 1 + static_cast<int>((std::int64_t{p.lab[axis]} - low[axis]) * kCells /
                                                  (std::int64_t{high[axis]} - low[axis] + 1));
            Moments& m = At(cell[0], cell[1], cell[2]);
            const double w = p.weight;
            const double L = p.lab[0] * kFixedStep, a = p.lab[1] * kFixedStep,
                         b = p.lab[2] * kFixedStep;
            m.weight += p.weight;
            m.sum[0] += w * L;
            m.sum[1] += w * a;
            m.sum[2] += w * b;
            m.squares += w * (L * L + a * a + b * b);
        }
        // Cumulative moments, one axis at a time, so that any box's moments
        // are eight lookups.
        for (int i = 1; i < kSide; ++i)
            for (int j = 1; j < kSide; ++j)
                for (int k = 1; k < kSide; ++k) {
                    At(i, j, k) += At(i, j, k - 1);
                }
        for (int i = 1; i < kSide; ++i)
            for (int k = 1; k < kSide; ++k)
                for (int j = 1; j < kSide; ++j)
                    At(i, j, k) += At(i, j - 1, k);
        for (int j = 1; j < kSide; ++j)
            for (int k = 1; k < kSide; ++k)
                for (int i = 1; i < kSide; ++i)
                    At(i, j, k) += At(i - 1, j, k);
    }

    // The means of at most `count` boxes; fewer when the colours fill fewer
    // cells than that.
    std::vector<Centre> Seeds(int count) const
    {
        std::vector<Box> boxes{{{0, 0, 0}, {kCells, kCells, kCells}}};
        std::vector<double> variance{VarianceOf(boxes[0])};
        while (static_cast<int>(boxes.size()) < count) {
            std::size_t next = 0;
            for (std::size_t k = 1; k < boxes.size(); ++k)
                if (variance[k] > variance[next])
                    next = k;
            if (!(variance[next] > 0))
                break;
            Box upper;
            if (!Cut(boxes[next], upper)) {
                variance[next] = 0;
                continue;
            }
            variance[next] = VarianceOf(boxes[next]);
            boxes.push_back(upper);
            variance.push_back(VarianceOf(upper));
        }
        std::vector<Centre> seeds;
        for (const Box& box : boxes) {
            const Moments m = Of(box);
            const double w = static_cast<double>(m.weight);
            seeds.push_back({m.sum[0] / w, m.sum[1] / w, m.sum[2] / w});
        }
        return seeds;
    }

private:
    static constexpr int kCells = 32;
    static constexpr int kSide = kCells + 1;

    struct Moments {
        std::int64_t weight = 0;
        std::array<double, 3> sum{};
        double squares = 0;

        Moments& operator+=(const Moments& other)
        {
            weight += other.weight;
            for (int axis = 0; axis < 3; ++axis)
                sum[axis] += other.sum[axis];
            squares += other.squares;
            return *this;
        }
        Moments& operator-=(const Moments& other)
        {
            weight -= other.weight;
            for (int axis = 0; axis < 3; ++axis)
                sum[axis] -= other.sum[axis];
            squares -= other.squares;
            return *this;
        }
        double SquaredSumOverWeight() const
        {
            return (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) /
                   static_cast<double>(weight);
        }
    };

    // Cells low + 1 to high on each axis.
    struct Box {
        std::array<int, 3> low;
        std::array<int, 3> high;
    };

    Moments& At(int i, int j, int k)
    {
        return moments_[(static_cast<std::size_t>(i) * kSide + j) * kSide + k];
    }
    const Moments& At(int i, int j, int k) const
    {
        return moments_[(static_cast<std::size_t>(i) * kSide + j) * kSide + k];
    }

    Moments Of(const Box& box) const
    {
        const auto& [l0, l1, l2] = box.low;
        const auto& [h0, h1, h2] = box.high;
        Moments m = At(h0, h1, h2);
        m -= At(h0, h1, l2);
        m -= At(h0, l1, h2);
        m += At(h0, l1, l2);
        m -= At(l0, h1, h2);
        m += At(l0, h1, l2);
        m += At(l0, l1, h2);
        m -= At(l0, l1, l2);
        return m;
    }

    double VarianceOf(const Box& box) const
    {
        const bool oneCell = box.high[0] - box.low[0] == 1 && box.high[1] - box.low[1] == 1 &&
                             box.high[2] - box.low[2] == 1;
        const Moments m = Of(box);
        if (oneCell || m.weight == 0)
            return 0;
        return m.squares - m.SquaredSumOverWeight();
    }

    // Splits `box` where the two halves keep the least variance between
    // them (the most of the squared sums over weights), `box` keeping the
    // lower half; false when no cut leaves pixels on both sides.
    bool Cut(Box& box, Box& upper) const
    {
        const Moments whole = Of(box);
        double best = 0;
        int bestAxis = -1, bestCut = 0;
        for (int axis = 0; axis < 3; ++axis) {
            for (int cut = box.low[axis] + 1; cut < box.high[axis]; ++cut) {
                Box half = box;
                half.high[axis] = cut;
                const Moments lower = Of(half);
                if (lower.weight == 0)
                    continue;
                Moments rest = whole;
                rest -= lower;
                if (rest.weight == 0)
                    continue;
                const double score = lower.SquaredSumOverWeight() + rest.SquaredSumOverWeight();
                if (score > best) {
                    best = score;
                    bestAxis = axis;
                    bestCut = cut;
                }
            }
        }
        if (bestAxis < 0)
            return false;
        upper = box;
        upper.low[bestAxis] = bestCut;
        box.high[bestAxis] = bestCut;
        return true;
    }

    std::vector<Moments> moments_;
};

// When the boxes are fewer than asked (the colours fill few cells), the
// point that adds most to the error, weight times squared distance to its
// nearest seed, becomes the next seed, the first of equals.
void AddFarthestSeeds(const std::vector<Point>& points, std::size_t count,
                      std::vector<Centre>& seeds)
{
    if (seeds.size() >= count)
        return;
    std::vector<double> nearest(points.size(), std::numeric_limits<double>::infinity());
    std::size_t counted = 0;
    while (seeds.size() < count) {
        for (; counted < seeds.size(); ++counted)
            for (std::size_t i = 0; i < points.size(); ++i)
                nearest[i] = std::min(nearest[i], SquaredDistance(points[i], seeds[counted]));
        std::size_t far = 0;
        double farthest = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double cost = points[i].weight * nearest[i];
            if (cost > farthest) {
                farthest = cost;
                far = i;
            }
        }
        if (!(farthest > 0))
            return;
        const Point& p = points[far];
        seeds.push_back({p.lab[0] * kFixedStep, p.lab[1] * kFixedStep, p.lab[2] * kFixedStep});
    }
}

// The centres' distances to each other, which let most colours rule out
// most centres: a centre twice as far from a colour's own centre as the
// colour itself is cannot be nearer.
struct Geometry {
    int k = 0;
    std::vector<double> distance;     // k x k
    std::vector<std::uint8_t> order;  // each centre's others, nearest first
    std::vector<double> half;         // half the distance to the nearest other

    void Build(const std::vector<Centre>& centres)
    {
        k = static_cast<int>(centres.size());
        distance.assign(static_cast<std::size_t>(k) * k, 0);
        order.assign(static_cast<std::size_t>(k) * k, 0);
        half.assign(static_cast<std::size_t>(k), std::numeric_limits<double>::infinity());
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                distance[static_cast<std::size_t>(i) * k + j] =
                    std::sqrt(SquaredDistance(centres[i], centres[j]));
        for (int i = 0; i < k; ++i) {
            std::uint8_t* others = &order[static_cast<std::size_t>(i) * k];
            int n = 0;
            for (int j = 0; j < k; ++j)
                if (j != i)
                    others[n++] = static_cast<std::uint8_t>(j);
            const double* row = &distance[static_cast<std::size_t>(i) * k];
            std::sort(others, others + n, [row](std::uint8_t x, std::uint8_t y) {
                return row[x] < row[y] || (row[x] == row[y] && x < y);
            });
            if (n > 0)
                half[i] = 0.5 * row[others[0]] - kSlack;
        }
    }
};

struct Nearest {
    int centre;
    double distance;
    double others;  // at most the distance to any other centre
};

// The centre nearest to `p`, the lowest index of several at the same
// distance, searched outward from `candidate`; the search goes on until the
// bound on the other centres is exact or at least `reach` beyond the
// nearest.
Nearest FindNearest(const Point& p, int candidate, const std::vector<Centre>& centres,
                    const Geometry& geometry, double reach = 0)
{
    const int k = geometry.k;
    double best2 = SquaredDistance(p, centres[candidate]);
    const double toCandidate = std::sqrt(best2);
    double best = toCandidate;
    int centre = candidate;
    double second2 = std::numeric_limits<double>::infinity();
    double beyond = std::numeric_limits<double>::infinity();
    const std::uint8_t* others = &geometry.order[static_cast<std::size_t>(candidate) * k];
    const double* row = &geometry.distance[static_cast<std::size_t>(candidate) * k];
    for (int n = 0; n + 1 < k; ++n) {
        const int j = others[n];
        // Every centre from here on is at least this far from p.
        const double bound = row[j] - toCandidate - kSlack;
        if (bound >= best + reach || (bound > 0 && bound * bound >= second2)) {
            beyond = bound;
            break;
        }
        const double d2 = SquaredDistance(p, centres[j]);
        if (d2 < best2 || (d2 == best2 && j < centre)) {
            second2 = best2;
            best2 = d2;
            best = std::sqrt(d2);
            centre = j;
        } else if (d2 < second2) {
            second2 = d2;
        }
    }
    return {centre, best, std::min(std::sqrt(second2), beyond)};
}

// Lloyd's k-means over weighted points, each round a colour's cluster kept
// without a distance computed when Hamerly's bounds (an upper bound on the
// distance to its own centre, a lower one to every other) show it cannot
// change.
class KMeans {
public:
    KMeans(const std::vector<Point>& points, std::vector<Centre> centres)
        : points_(points),
          centres_(std::move(centres)),
          sums_(centres_.size(), Sums{}),
          weights_(centres_.size(), 0),
          assigned_(points.size(), 0),
          upper_(points.size(), 0),
          lower_(points.size(), 0)
    {
    }

    // Gives each point its nearest centre, searched from candidate(i).
    template <typename Candidate>
    bool Assign(Candidate candidate, Reporter& reporter, double done)
    {
        geometry_.Build(centres_);
        for (std::size_t i = 0; i < points_.size(); ++i) {
            if (i % kReportEvery == 0 && !reporter.At(done))
                return false;
            const Nearest n = FindNearest(points_[i], candidate(i), centres_, geometry_);
            assigned_[i] = static_cast<std::uint8_t>(n.centre);
            upper_[i] = n.distance;
            lower_[i] = n.others;
            Add(n.centre, points_[i]);
        }
        return true;
    }

    // Rounds of moving each centre to its cluster's mean and each point to
    // its nearest centre, until no point moves (or kMostRounds).
    //
    // Late rounds move few points by little, yet a plain round would visit
    // every point. So after a round over all of them, the points whose
    // bounds leave a wide margin (the gap between the lower and the upper
    // bound, `dormancy`) rest: while the centres have moved, in all, less
    // than half that margin since, none of them can change its cluster, and
    // the rounds visit only the others. Once the centres have moved that
    // far, a round visits all points again.
    bool Refine(Reporter& reporter, double from, double to)
    {
        const int k = static_cast<int>(centres_.size());
        std::vector<double> drift(static_cast<std::size_t>(k));
        std::vector<double> restingDrift(static_cast<std::size_t>(k), 0);
        double restingMost = 0;
        double dormancy = 0;
        std::vector<std::uint8_t> resting(points_.size(), 0);
        std::vector<std::uint32_t> active;
        for (int round = 0; round < kMostRounds; ++round) {
            double most = 0, secondMost = 0;
            int fastest = -1;
            for (int j = 0; j < k; ++j) {
                const Centre old = centres_[j];
                if (weights_[j] > 0)
                    centres_[j] = MeanOf(sums_[j], weights_[j]);
                drift[j] = std::sqrt(SquaredDistance(old, centres_[j])) + kSlack;
                restingDrift[j] += drift[j];
                if (drift[j] > most) {
                    secondMost = most;
                    most = drift[j];
                    fastest = j;
                } else if (drift[j] > secondMost) {
                    secondMost = drift[j];
                }
            }
            restingMost += most;
            geometry_.Build(centres_);
            std::size_t moved = 0;
            const bool everyPoint = !(2 * restingMost < dormancy);
            const std::size_t visits = everyPoint ? points_.size() : active.size();
            for (std::size_t n = 0; n < visits; ++n) {
                if (n % kReportEvery == 0 && n > 0 && !reporter.At(Done(from, to, round)))
                    return false;
                const std::size_t i = everyPoint ? n : active[n];
                const int a = assigned_[i];
                double upper, lower;
                if (resting[i]) {
                    // Every other centre moved by restingMost at most.
                    upper = upper_[i] + restingDrift[a] + kSlack;
                    lower = lower_[i] - restingMost - kSlack;
                } else {
                    upper = upper_[i] + drift[a] + kSlack;
                    lower = lower_[i] - (a == fastest ? secondMost : most) - kSlack;
                }
                moved += Visit(i, upper, lower);
            }
            if (everyPoint) {
                // Rest until the centres have moved, in all, some 32 times
                // as far as in this round.
                dormancy = 64 * most;
                active.clear();
                for (std::size_t i = 0; i < points_.size(); ++i) {
                    if (lower_[i] - upper_[i] < dormancy) {
                        // The bounds may have slackened over the rounds.
                        const Nearest n =
                            FindNearest(points_[i], assigned_[i], centres_, geometry_, dormancy);
                        upper_[i] = n.distance;
                        lower_[i] = n.others;
                    }
                    resting[i] = !(lower_[i] - upper_[i] < dormancy);
                    if (!resting[i])
                        active.push_back(static_cast<std::uint32_t>(i));
                }
                std::fill(restingDrift.begin(), restingDrift.end(), 0);
                restingMost = 0;
            }
            if (!reporter.At(Done(from, to, round + 1)))
                return false;
            if (moved == 0)
                return true;
        }
        return true;
    }

    const std::vector<Centre>& Centres() const { return centres_; }
    const std::vector<std::uint64_t>& Weights() const { return weights_; }
    int Assigned(std::size_t i) const { return assigned_[i]; }

    // The sum over the points of weight times squared distance to their
    // centre, in the points' order.
    double Error() const
    {
        double error = 0;
        for (std::size_t i = 0; i < points_.size(); ++i)
            error += points_[i].weight * SquaredDistance(points_[i], centres_[assigned_[i]]);
        return error;
    }

private:
    // Point i with bounds on its distances to its own centre and to the
    // others as the centres now stand: keeps its cluster when the bounds
    // show that no centre is as near, else finds its nearest centre. True
    // when it moved.
    bool Visit(std::size_t i, double upper, double lower)
    {
        const Point& p = points_[i];
        const int a = assigned_[i];
        const double rule = std::max(lower, geometry_.half[a]);
        bool moved = false;
        if (upper >= rule) {
            upper = std::sqrt(SquaredDistance(p, centres_[a]));
            if (upper >= rule) {
                const Nearest n = FindNearest(p, a, centres_, geometry_);
                upper = n.distance;
                lower = n.others;
                if (n.centre != a) {
                    Remove(a, p);
                    Add(n.centre, p);
                    assigned_[i] = static_cast<std::uint8_t>(n.centre);
                    moved = true;
                }
            }
        }
        upper_[i] = upper;
        lower_[i] = lower;
        return moved;
    }

    static double Done(double from, double to, int round)
    {
        return from + (to - from) * (1 - std::pow(0.9, round));
    }

    void Add(int centre, const Point& p)
    {
        for (int axis = 0; axis < 3; ++axis)
            sums_[centre][axis] += std::int64_t{p.weight} * p.lab[axis];
        weights_[centre] += p.weight;
    }
    void Remove(int centre, const Point& p)
    {
        for (int axis = 0; axis < 3; ++axis)
            sums_[centre][axis] -= std::int64_t{p.weight} * p.lab[axis];
        weights_[centre] -= p.weight;
    }

    const std::vector<Point>& points_;
    std::vector<Centre> centres_;
    std::vector<Sums> sums_;
    std::vector<std::uint64_t> weights_;
    std::vector<std::uint8_t> assigned_;
    std::vector<double> upper_;
    std::vector<double> lower_;
    Geometry geometry_;
};

// A cluster of the palette: its pixels, their fixed-point Oklab sums, and
// how many distinct colours it holds (one of them kept).
struct Cluster {
    std::uint64_t weight = 0;
    Sums sums{};
    std::size_t members = 0;
    std::uint32_t memberRgb = 0;
    TColor colour = 0;
    CieLab lab;

    void Take(const Cluster& other)
    {
        weight += other.weight;
        for (int axis = 0; axis < 3; ++axis)
            sums[axis] += other.sums[axis];
        members += other.members;
    }

    // One colour's cluster is that colour itself, whatever its rounding
    // through Oklab; any other is its mean mapped to the screen.
    void Settle()
    {
        if (members == 1) {
            colour = ColourOfRgb(memberRgb);
        } else {
            const Centre mean = MeanOf(sums, weight);
            colour = MapToScreen(Oklab{mean[0], mean[1], mean[2]});
        }
        lab = LabOf(colour);
    }
};

// Merges the two clusters whose colours are nearest by CIEDE2000 (the
// first such pair) while they lie within kImageColourMergeDifference of
// each other.
void MergeNearColours(std::vector<Cluster>& clusters)
{
    while (clusters.size() > 1) {
        double nearest = std::numeric_limits<double>::infinity();
        std::size_t first = 0, second = 0;
        for (std::size_t i = 0; i < clusters.size(); ++i)
            for (std::size_t j = i + 1; j < clusters.size(); ++j) {
                const double difference = Ciede2000(clusters[i].lab, clusters[j].lab);
                if (difference < nearest) {
                    nearest = difference;
                    first = i;
                    second = j;
                }
            }
        if (!(nearest <= kImageColourMergeDifference))
            return;
        clusters[first].Take(clusters[second]);
        clusters[first].Settle();
        clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(second));
    }
}

void CheckImage(const TImagePixels& image)
{
    if (image.pixels == nullptr)
        throw std::invalid_argument("the image has no pixels");
    if (image.width <= 0 || image.height <= 0)
        throw std::invalid_argument("the image's width and height must be positive");
    const auto width = static_cast<std::uint64_t>(image.width);
    const auto height = static_cast<std::uint64_t>(image.height);
    if (image.stride < width)
        throw std::invalid_argument("the image's rows are shorter than its width");
    if (width * height > kMostImagePixels)
        throw std::invalid_argument("the image has more pixels than a palette can be taken from");
    if (height > 1 &&
        image.stride > (std::numeric_limits<std::size_t>::max() - width) / (height - 1))
        throw std::invalid_argument("the image's rows lie beyond the memory it can address");
}

// A settled k-means can sit in a poor local minimum: two centres sharing
// what one could hold while a spread-out part of the colours has too few.
// So a cluster is merged into its nearest (the cheapest merge by Ward's
// cost, w1 w2 / (w1 + w2) times their centres' squared distance, first),
// the cluster of most error is split in two along its widest direction
// with the freed centre, and k-means settles again. The new clustering is
// kept when its error is less (and the merges are ranked again), else the
// next cheapest merge is tried. At most this many settlings are tried.
constexpr int kMostRelocations = 8;

std::unique_ptr<KMeans> SettledKMeans(const std::vector<Point>& points, std::vector<Centre> seeds,
                                      Reporter& reporter, double from, double to)
{
    int runs = 0;
    const auto run = [&](std::vector<Centre> centres) -> std::unique_ptr<KMeans> {
        const double span = (to - from) / (kMostRelocations + 1);
        const double start = from + span * runs++;
        auto kmeans = std::make_unique<KMeans>(points, std::move(centres));
        if (!kmeans->Assign([](std::size_t) { return 0; }, reporter, start) ||
            !kmeans->Refine(reporter, start, start + span))
            return nullptr;
        return kmeans;
    };
    std::unique_ptr<KMeans> best = run(std::move(seeds));
    if (!best)
        return nullptr;
    double bestError = best->Error();
    const std::size_t k = best->Centres().size();
    if (k < 2)
        return best;

    // Each centre with the one it would merge into, cheapest merge first; an
    // empty cluster's centre costs nothing to free.
    struct Merge {
        double cost;
        std::size_t freed, into;
    };
    std::vector<Merge> merges;
    std::size_t tried = 0;
    // Each cluster's error and second moments about its centre.
    struct Spread {
        double error = 0;
        std::array<std::array<double, 3>, 3> moments{};
    };
    std::vector<Spread> spread;
    const auto listMerges = [&] {
        spread.assign(k, {});
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::size_t j = static_cast<std::size_t>(best->Assigned(i));
            const Centre& c = best->Centres()[j];
            const Point& p = points[i];
            const std::array<double, 3> d{p.lab[0] * kFixedStep - c[0],
                                          p.lab[1] * kFixedStep - c[1],
                                          p.lab[2] * kFixedStep - c[2]};
            Spread& s = spread[j];
            s.error += p.weight * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col)
                    s.moments[r][col] += p.weight * (d[r] * d[col]);
        }
        const std::vector<Centre>& centres = best->Centres();
        const std::vector<std::uint64_t>& weights = best->Weights();
        merges.clear();
        tried = 0;
        for (std::size_t j = 0; j < k; ++j) {
            Merge m{std::numeric_limits<double>::infinity(), j, j == 0 ? 1u : 0u};
            for (std::size_t i = 0; i < k; ++i) {
                if (i == j)
                    continue;
                const double wi = static_cast<double>(weights[i]);
                const double wj = static_cast<double>(weights[j]);
                const double cost =
                    weights[j] == 0 ? 0
                                    : wi * wj / (wi + wj) * SquaredDistance(centres[i], centres[j]);
                if (cost < m.cost) {
                    m.cost = cost;
                    m.into = i;
                }
            }
            merges.push_back(m);
        }
        std::stable_sort(merges.begin(), merges.end(),
                         [](const Merge& x, const Merge& y) { return x.cost < y.cost; });
    };
    listMerges();
    while (runs <= kMostRelocations && tried < merges.size()) {
        const Merge m = merges[tried++];
        std::vector<Centre> centres = best->Centres();
        const std::vector<std::uint64_t>& weights = best->Weights();
        if (weights[m.freed] > 0) {
            const double wi = static_cast<double>(weights[m.into]);
            const double wj = static_cast<double>(weights[m.freed]);
            for (int axis = 0; axis < 3; ++axis)
                centres[m.into][axis] =
                    (wi * centres[m.into][axis] + wj * centres[m.freed][axis]) / (wi + wj);
        }
        // The cluster of most error (other than the two merged) is split
        // along its widest direction: the two centres where the means of
        // the halves of a normal spread would lie.
        std::size_t widest = k;
        for (std::size_t j = 0; j < k; ++j)
            if (j != m.freed && j != m.into && weights[j] > 0 &&
                (widest == k || spread[j].error > spread[widest].error))
                widest = j;
        if (widest == k)
            continue;
        const Spread& w = spread[widest];
        std::array<double, 3> axis{1, 1, 1};
        for (int step = 0; step < 30; ++step) {
            std::array<double, 3> next{};
            for (int r = 0; r < 3; ++r)
                next[r] = w.moments[r][0] * axis[0] + w.moments[r][1] * axis[1] +
                          w.moments[r][2] * axis[2];
            const double norm =
                std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
            if (!(norm > 0))
                break;
            for (int r = 0; r < 3; ++r)
                axis[r] = next[r] / norm;
        }
        double along = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                along += axis[r] * w.moments[r][c] * axis[c];
        const double reach =
            0.8 * std::sqrt(std::max(0.0, along) / static_cast<double>(weights[widest]));
        const Centre mean = centres[widest];
        for (int r = 0; r < 3; ++r) {
            centres[widest][r] = mean[r] + reach * axis[r];
            centres[m.freed][r] = mean[r] - reach * axis[r];
        }
        std::unique_ptr<KMeans> moved = run(std::move(centres));
        if (!moved)
            return nullptr;
        const double error = moved->Error();
        if (error < bestError) {
            best = std::move(moved);
            bestError = error;
            listMerges();
        }
    }
    return best;
}

// The means of the distinct colours in each cell of the RGB cube 2^shift
// codes wide on each axis, the cells numbered in the order their first
// colour comes; each colour's cell, and each cell's first colour.
struct Cells {
    std::vector<Point> points;
    std::vector<std::uint32_t> ofColour;
    std::vector<std::uint32_t> firstColour;
};

Cells CellsOf(const std::vector<std::uint32_t>& rgb, const std::vector<Point>& points, int shift)
{
    const int bits = 8 - shift;
    const std::uint32_t mask = (1u << bits) - 1;
    std::vector<std::int32_t> cellOfKey(std::size_t{1} << (3 * bits), -1);
    Cells cells;
    cells.ofColour.resize(points.size());
    std::vector<Sums> sums;
    std::vector<std::uint64_t> weights;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint32_t key = ((rgb[i] >> (16 + shift)) & mask) << (2 * bits) |
                                  ((rgb[i] >> (8 + shift)) & mask) << bits |
                                  ((rgb[i] >> shift) & mask);
        std::int32_t& cell = cellOfKey[key];
        if (cell < 0) {
            cell = static_cast<std::int32_t>(weights.size());
            sums.push_back({});
            weights.push_back(0);
            cells.firstColour.push_back(static_cast<std::uint32_t>(i));
        }
        const auto c = static_cast<std::size_t>(cell);
        cells.ofColour[i] = static_cast<std::uint32_t>(c);
        weights[c] += points[i].weight;
        for (int axis = 0; axis < 3; ++axis)
            sums[c][axis] += std::int64_t{points[i].weight} * points[i].lab[axis];
    }
    cells.points.resize(weights.size());
    for (std::size_t c = 0; c < weights.size(); ++c) {
        const Centre mean = MeanOf(sums[c], weights[c]);
        cells.points[c] = {{Fixed(mean[0]), Fixed(mean[1]), Fixed(mean[2])},
                           static_cast<std::uint32_t>(weights[c])};
    }
    return cells;
}

// The distinct colours in fixed-point Oklab, or nothing when stopped.
bool PointsOf(const Histogram& histogram, Reporter& reporter, std::vector<Point>& points)
{
    const std::size_t distinct = histogram.rgb.size();
    points.resize(distinct);
    for (std::size_t i = 0; i < distinct; ++i) {
        if (i % kReportEvery == 0 && !reporter.At(0.3 + 0.1 * i / distinct))
            return false;
        const Oklab lab = OklabOf(ColourOfRgb(histogram.rgb[i]));
        points[i] = {{Fixed(lab.L), Fixed(lab.a), Fixed(lab.b)}, histogram.counts[i]};
    }
    return true;
}

// k-means settled over more distinct colours than `colours`, or nothing
// when stopped.
std::unique_ptr<KMeans> Settle(const Histogram& histogram, const std::vector<Point>& points,
                               int colours, Reporter& reporter)
{
    const std::size_t distinct = points.size();
    std::vector<Centre> seeds = WuQuantiser(points).Seeds(colours);
    AddFarthestSeeds(points, static_cast<std::size_t>(colours), seeds);
    if (!reporter.At(0.42))
        return nullptr;

    std::unique_ptr<KMeans> settled;
    if (distinct <= kCoarseAbove) {
        settled = SettledKMeans(points, std::move(seeds), reporter, 0.42, 0.97);
        if (!settled)
            return nullptr;
    } else {
        // The search for a good minimum runs on the means of cells of
        // 4 x 4 x 4 codes, or of 8 x 8 x 8 when those are still many; k-means
        // then settles on cells of 2 x 2 x 2, then on the colours, each stage
        // starting from the last one's clusters.
        Cells wide = CellsOf(histogram.rgb, points, 2);
        if (wide.points.size() > kCoarseAbove)
            wide = CellsOf(histogram.rgb, points, 3);
        const Cells narrow = CellsOf(histogram.rgb, points, 1);
        const std::unique_ptr<KMeans> first =
            SettledKMeans(wide.points, std::move(seeds), reporter, 0.42, 0.55);
        if (!first)
            return nullptr;
        KMeans second(narrow.points, first->Centres());
        if (!second.Assign(
                [&](std::size_t c) {
                    return first->Assigned(wide.ofColour[narrow.firstColour[c]]);
                },
                reporter, 0.55) ||
            !second.Refine(reporter, 0.55, 0.65))
            return nullptr;
        settled = std::make_unique<KMeans>(points, second.Centres());
        if (!settled->Assign([&](std::size_t i) { return second.Assigned(narrow.ofColour[i]); },
                             reporter, 0.65) ||
            !settled->Refine(reporter, 0.65, 0.97))
            return nullptr;
    }
    return settled;
}

// The clusters of the distinct colours, or nothing when stopped.
bool ClusterColours(const Histogram& histogram, int colours, Reporter& reporter,
                    std::vector<Cluster>& clusters)
{
    const std::size_t distinct = histogram.rgb.size();
    if (distinct <= static_cast<std::size_t>(colours)) {
        for (std::size_t i = 0; i < distinct; ++i) {
            const Oklab lab = OklabOf(ColourOfRgb(histogram.rgb[i]));
            Cluster c;
            c.weight = histogram.counts[i];
            c.sums = {std::int64_t{histogram.counts[i]} * Fixed(lab.L),
                      std::int64_t{histogram.counts[i]} * Fixed(lab.a),
                      std::int64_t{histogram.counts[i]} * Fixed(lab.b)};
            c.members = 1;
            c.memberRgb = histogram.rgb[i];
            clusters.push_back(c);
        }
        return true;
    }

    std::vector<Point> points;
    if (!PointsOf(histogram, reporter, points))
        return false;
    const std::unique_ptr<KMeans> settled = Settle(histogram, points, colours, reporter);
    if (!settled)
        return false;
    const KMeans& fine = *settled;

    clusters.assign(fine.Centres().size(), {});
    for (std::size_t i = 0; i < distinct; ++i) {
        Cluster& c = clusters[static_cast<std::size_t>(fine.Assigned(i))];
        c.weight += points[i].weight;
        for (int axis = 0; axis < 3; ++axis)
            c.sums[axis] += std::int64_t{points[i].weight} * points[i].lab[axis];
        ++c.members;
        c.memberRgb = histogram.rgb[i];
    }
    std::erase_if(clusters, [](const Cluster& c) { return c.weight == 0; });
    return true;
}

}  // namespace

namespace detail {

SettledColours SettleDistinctColours(const std::vector<std::uint32_t>& rgb,
                                     const std::vector<std::uint32_t>& counts, int colours)
{
    const TImageProgress none;
    Reporter reporter(none);
    Histogram histogram{rgb, counts, 0};
    std::vector<Point> points;
    PointsOf(histogram, reporter, points);
    const std::unique_ptr<KMeans> settled = Settle(histogram, points, colours, reporter);
    SettledColours result;
    result.centres = settled->Centres();
    for (std::size_t i = 0; i < points.size(); ++i)
        result.clusterOf.push_back(settled->Assigned(i));
    return result;
}

}  // namespace detail

TImagePaletteResult ImagePalette(const TImagePixels& image, int colours,
                                 const TImageProgress& progress)
{
    CheckImage(image);
    colours = std::clamp(colours, kFewestImageColours, kMostImageColours);
    TImagePaletteResult result;
    Reporter reporter(progress);
    const auto cancelled = [&result] {
        result.colours.clear();
        result.cancelled = true;
        return result;
    };
    if (!reporter.At(0))
        return cancelled();

    Histogram histogram;
    const std::size_t pixels =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (pixels <= kSortedPixels)
        CountBySorting(image, histogram);
    else if (!CountInTable(image, reporter, histogram))
        return cancelled();

    std::vector<Cluster> clusters;
    if (!ClusterColours(histogram, colours, reporter, clusters))
        return cancelled();
    for (Cluster& c : clusters)
        c.Settle();
    MergeNearColours(clusters);

    std::sort(clusters.begin(), clusters.end(), [](const auto& x, const auto& y) {
        return x.weight != y.weight ? x.weight > y.weight
                                    : RgbOfColour(x.colour) < RgbOfColour(y.colour);
    });
    for (const Cluster& c : clusters)
        result.colours.push_back(
            {c.colour, static_cast<double>(c.weight) / static_cast<double>(histogram.total)});
    if (!reporter.At(1))
        return cancelled();
    return result;
}

}  // namespace huevora
