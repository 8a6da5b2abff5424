#!/usr/bin/python3
"""Writes tests/colour/data/colour_vision.txt, how a sample of colours looks
with each colour-vision deficiency, worked out independently of the program
by colorspacious (Machado, Oliveira and Fernandes 2009 in linear sRGB):

    python3 tests/colour/vision_reference.py > tests/colour/data/colour_vision.txt

Each line: the vision (protanopia, deuteranopia, tritanopia, achromatopsia),
the severity in percent, RRGGBB and the simulated RRGGBB. colorspacious
leaves the result unclamped; clamping to [0, 1] after encoding is the same
as clamping before, the curve being increasing with 0 and 1 fixed. A colour
whose channel lies within 1e-9 of a rounding half-way point is left out
(none of the sample is). The last line counts the clamped results, so that
a change of sample that lost them shows."""
import numpy as np
from colorspacious import cspace_convert

KINDS = [("protanopia", "protanomaly"), ("deuteranopia", "deuteranomaly"),
         ("tritanopia", "tritanomaly")]


def sample():
    extremes = [[0, 0, 0], [255, 255, 255], [255, 0, 0], [0, 255, 0], [0, 0, 255],
                [255, 255, 0], [0, 255, 255], [255, 0, 255], [1, 0, 0], [0, 0, 1],
                [254, 254, 254], [128, 128, 128], [51, 102, 153]]
    colours = list(extremes)
    seed = 2009
    for _ in range(400):
        seed = (seed * 1103515245 + 12345) % 2**31
        colours.append([(seed >> 7) & 255, (seed >> 15) & 255, (seed >> 23) & 255])
    return colours


def to_byte(encoded):
    scaled = np.clip(encoded, 0, 1) * 255
    if np.any(np.abs(scaled - np.floor(scaled) - 0.5) < 1e-9):
        return None
    return [int(np.floor(v + 0.5)) for v in scaled]


def main():
    clamped = 0
    rgb = np.array(sample(), dtype=float)
    for name, cvd in KINDS:
        for severity in range(10, 101, 10):
            space = {"name": "sRGB1+CVD", "cvd_type": cvd, "severity": severity}
            seen = cspace_convert(rgb / 255, space, "sRGB1")
            for colour, out in zip(rgb, seen):
                clamped += int(np.any(out < 0) or np.any(out > 1))
                byte = to_byte(out)
                if byte is not None:
                    print(name, severity, '%02X%02X%02X' % tuple(int(c) for c in colour),
                          '%02X%02X%02X' % tuple(byte))
    linear = cspace_convert(rgb / 255, "sRGB1", "sRGB1-linear")
    for colour, lin in zip(rgb, linear):
        y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
        grey = cspace_convert(np.array([y, y, y]), "sRGB1-linear", "sRGB1")
        byte = to_byte(grey)
        if byte is not None:
            print("achromatopsia", 100, '%02X%02X%02X' % tuple(int(c) for c in colour),
                  '%02X%02X%02X' % tuple(byte))
    print("clamped", clamped)


if __name__ == '__main__':
    main()
