#!/usr/bin/env python3
"""Writes tests/colour/data/image_palette_kmeans.txt: the within-cluster error
that scikit-learn's KMeans (k-means++ seeds, ten starts, the best kept)
reaches on photograph-like scenes, independently of the program, for the
image palette to be held to:

    /usr/bin/python3 tests/colour/image_palette_kmeans_reference.py > tests/colour/data/image_palette_kmeans.txt

(Debian: python3-sklearn.) The scenes are those of tests/support/photo_scene.h,
drawn here again in whole-number arithmetic (the same sky, ground, sun, ball,
box and pole, the same generator for the noise), so both draw exactly the same
pixels; the line of each scene gives its number of distinct colours and a
checksum of its pixels that the test checks first. Each pixel is a point in
Oklab (Ottosson's published matrices, the sRGB transfer curve in double); the
error is the sum over the pixels of the squared distance to the nearest
centre (KMeans' inertia_).

Each scene: "scene WIDTH HEIGHT NOISE DISTINCT CHECKSUM", then one line
"kmeans K INERTIA" for each number of clusters.
"""

import numpy as np
from sklearn.cluster import KMeans

SCENES = [(256, 256, 6), (256, 192, 20), (640, 480, 12)]
CLUSTERS = [4, 8, 16]


def base(x, y, width, height):
    horizon = height * 3 // 5
    cx, cy, radius = width * 3 // 4, height // 5, height // 10
    d2, r2 = (x - cx) ** 2 + (y - cy) ** 2, radius * radius
    if d2 < r2:
        return 255, 240 - 40 * d2 // r2, 180 - 80 * d2 // r2
    cx, cy, radius = width // 4, height * 7 // 10, height // 6
    if (x - cx) ** 2 + (y - cy) ** 2 < radius * radius:
        hx, hy = x - (cx - radius // 3), y - (cy - radius // 3)
        shade = max(0, 255 - 110 * (hx * hx + hy * hy) // (radius * radius))
        return 40 + 200 * shade // 255, 10 + 30 * shade // 255, 20 + 40 * shade // 255
    x0, y0, w, h = width // 2, height // 2, width // 6, height * 3 // 10
    if x0 <= x < x0 + w and y0 <= y < y0 + h:
        return 30 + 40 * (x - x0) // w, 60 + 50 * (y - y0) // h, 120 + 100 * (x - x0) // w
    x0, y0, w = width * 7 // 8, height * 2 // 5, max(1, width // 40)
    if x0 <= x < x0 + w and y >= y0:
        return 200, 180 - 60 * (y - y0) // (height - y0), 40
    if y < horizon:
        return (60 + 100 * y // horizon + 20 * x // width, 110 + 80 * y // horizon,
                230 - 40 * y // horizon)
    depth, ground = y - horizon, height - horizon
    return (90 - 50 * depth // ground + 25 * x // width,
            140 - 60 * depth // ground + 30 * x // width, 50 - 20 * depth // ground)


def scene(width, height, noise):
    state = 12345

    def draw():
        nonlocal state
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        return (state >> 16) % (2 * noise + 1) - noise

    pixels = []
    for y in range(height):
        for x in range(width):
            r, g, b = base(x, y, width, height)
            r = min(255, max(0, r + draw()))
            g = min(255, max(0, g + draw()))
            b = min(255, max(0, b + draw()))
            pixels.append((r, g, b))
    return np.array(pixels, dtype=np.int64)


def checksum(pixels):
    """Sum of (index + 1) * 0xRRGGBB, modulo 2^32."""
    codes = (pixels[:, 0] << 16) | (pixels[:, 1] << 8) | pixels[:, 2]
    return int(np.sum((np.arange(1, len(codes) + 1, dtype=np.uint64) * codes.astype(np.uint64))
                      % (1 << 32)) % (1 << 32))


def oklab(pixels):
    c = pixels.astype(np.float64) / 255
    linear = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    m1 = np.array([[0.4122214708, 0.5363325363, 0.0514459929],
                   [0.2119034982, 0.6806995451, 0.1073969566],
                   [0.0883024619, 0.2817188376, 0.6299787005]])
    m2 = np.array([[0.2104542553, 0.7936177850, -0.0040720468],
                   [1.9779984951, -2.4285922050, 0.4505937099],
                   [0.0259040371, 0.7827717662, -0.8086757660]])
    return np.cbrt(linear @ m1.T) @ m2.T


def main():
    for width, height, noise in SCENES:
        pixels = scene(width, height, noise)
        distinct = len({tuple(p) for p in pixels.tolist()})
        print(f"scene {width} {height} {noise} {distinct} {checksum(pixels)}")
        points = oklab(pixels)
        for k in CLUSTERS:
            fit = KMeans(n_clusters=k, n_init=10, random_state=0).fit(points)
            print(f"kmeans {k} {fit.inertia_:.10g}")


if __name__ == "__main__":
    main()
