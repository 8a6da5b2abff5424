// A photograph-like scene for the image palette's tests and benchmark: a sky
// and a ground in smooth gradients, a sun, a shaded ball, a box and a pole,
// with noise on every channel of every pixel. Only whole-number arithmetic
// on non-negative values draws it, so that tests/colour/image_palette_reference.py
// draws exactly the same pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace huevora::test {

struct SceneRgb {
    int r, g, b;
};

// The scene's colour at (x, y) before noise; width and height at least 64.
inline SceneRgb PhotoSceneBase(int x, int y, int width, int height)
{
    const int horizon = height * 3 / 5;
    // The sun.
    {
        const int cx = width * 3 / 4, cy = height / 5, radius = height / 10;
        const int dx = x - cx, dy = y - cy;
        const int d2 = dx * dx + dy * dy, r2 = radius * radius;
        if (d2 < r2)
            return {255, 240 - 40 * d2 / r2, 180 - 80 * d2 / r2};
    }
    // A red ball lit from the upper left.
    {
        const int cx = width / 4, cy = height * 7 / 10, radius = height / 6;
        const int dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy < radius * radius) {
            const int hx = x - (cx - radius / 3), hy = y - (cy - radius / 3);
            const int shade = std::max(0, 255 - 110 * (hx * hx + hy * hy) / (radius * radius));
            return {40 + 200 * shade / 255, 10 + 30 * shade / 255, 20 + 40 * shade / 255};
        }
    }
    // A blue box.
    {
        const int x0 = width / 2, y0 = height / 2, w = width / 6, h = height * 3 / 10;
        if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h)
            return {30 + 40 * (x - x0) / w, 60 + 50 * (y - y0) / h, 120 + 100 * (x - x0) / w};
    }
    // A yellow pole.
    {
        const int x0 = width * 7 / 8, y0 = height * 2 / 5, w = std::max(1, width / 40);
        if (x >= x0 && x < x0 + w && y >= y0)
            return {200, 180 - 60 * (y - y0) / (height - y0), 40};
    }
    if (y < horizon)
        return {60 + 100 * y / horizon + 20 * x / width, 110 + 80 * y / horizon,
                230 - 40 * y / horizon};
    const int depth = y - horizon, ground = height - horizon;
    return {90 - 50 * depth / ground + 25 * x / width, 140 - 60 * depth / ground + 30 * x / width,
            50 - 20 * depth / ground};
}

// The scene as 0xAARRGGBB words, opaque, each channel moved by noise in
// -noise..noise from a linear congruential generator (the C library's
// classic constants, 31 bits) and clamped to 0..255; width and height at
// least 64, noise 0 to 100.
inline std::vector<std::uint32_t> PhotoScene(int width, int height, int noise)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    std::uint32_t state = 12345;
    const auto draw = [&state, noise] {
        state = (state * 1103515245u + 12345u) & 0x7FFFFFFFu;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(2 * noise + 1)) - noise;
    };
    std::size_t k = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const SceneRgb base = PhotoSceneBase(x, y, width, height);
            const int r = std::clamp(base.r + draw(), 0, 255);
            const int g = std::clamp(base.g + draw(), 0, 255);
            const int b = std::clamp(base.b + draw(), 0, 255);
            pixels[k++] = 0xFF000000u | static_cast<std::uint32_t>(r) << 16 |
                          static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
        }
    return pixels;
}

}  // namespace huevora::test
