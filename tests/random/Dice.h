// Randomness for the random run: the same sequence from the same seed on
// every platform and library.
#pragma once

#include <QtGlobal>

#include <set>
#include <utility>
#include <vector>

namespace randomrun {

// ---------------------------------------------------------------------------
// Randomness that replays the same on every platform and library: no
// standard distributions, just splitmix64.

class Dice {
public:
    explicit Dice(quint64 seed) : state_(seed) {}

    quint64 Next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<quint64>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Percent(int p) { return Below(100) < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(Below(int(items.size())))];
    }

private:
    quint64 state_;
};

// Every length 0..255 once, in random order, then again.
class LengthDeck {
public:
    int Draw(Dice& dice)
    {
        if (deck_.empty()) {
            for (int n = 0; n <= 255; ++n)
                deck_.push_back(n);
            for (std::size_t i = deck_.size() - 1; i > 0; --i)
                std::swap(deck_[i], deck_[static_cast<std::size_t>(dice.Below(int(i) + 1))]);
        }
        const int n = deck_.back();
        deck_.pop_back();
        seen_.insert(n);
        return n;
    }
    std::size_t Covered() const { return seen_.size(); }

private:
    std::vector<int> deck_;
    std::set<int> seen_;
};

}  // namespace randomrun
