// Writes tests/colour/data/gamut_css.txt, CSS Color 4's gamut mapping of
// Oklch points into sRGB as colorjs.io works it out, independently of the
// program:
//
//     node tests/colour/gamut_reference.mjs > tests/colour/data/gamut_css.txt
//
// Each line: L C h of the Oklch point, then the mapped sRGB channels 0..1
// (toGamut({method: "css"})) with 17 significant digits. The points are
// colours sRGB shows, saturated blues, yellows, reds, greens and
// magentas beyond it, colours near white and near black, lightness outside
// 0..1 and huge chroma, plus a seeded spread over the whole space.
import Color from "/opt/colorjs/node_modules/colorjs.io/dist/color.js";

const points = [];
const add = (L, C, h) => points.push([L, C, h]);

// In gamut: the mapping keeps them.
add(0.5, 0, 0);
add(0.628, 0.2577, 29.23);
add(0.4993, 0.0989, 250.4);
add(0.8, 0.05, 120);
add(0.3, 0.02, 300);
// Saturated blues, yellows and the other hues, a little and far beyond sRGB.
for (const h of [264.05, 250, 240, 270, 280]) for (const C of [0.32, 0.4, 0.6]) for (const L of [0.3, 0.45, 0.6, 0.8]) add(L, C, h);
for (const h of [100, 109.77, 95, 115]) for (const C of [0.22, 0.3, 0.5]) for (const L of [0.7, 0.9, 0.97, 0.99]) add(L, C, h);
for (const h of [0, 29.23, 60, 142.5, 180, 200, 328.36]) for (const C of [0.3, 0.45]) for (const L of [0.2, 0.5, 0.75]) add(L, C, h);
// Near white and near black, where the gamut narrows to a point.
for (const L of [0.999, 0.9999, 0.995]) for (const h of [30, 200, 300]) add(L, 0.05, h);
for (const L of [0.001, 0.0001, 0.01, 0.03]) for (const h of [30, 140, 264]) add(L, 0.1, h);
// Lightness outside 0..1: white and black whatever the chroma.
add(1, 0, 0);
add(1.0001, 0.1, 40);
add(1.5, 0.3, 200);
add(0, 0, 0);
add(-0.1, 0.2, 10);
add(-2, 0, 0);
// Huge chroma.
for (const h of [0, 90, 180, 270]) add(0.6, 5, h);
add(0.5, 1000, 45);
add(0.7, 1e6, 300);
// A seeded spread (a small linear congruential generator, so the table can be
// made again exactly).
let seed = 12345;
const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
};
for (let k = 0; k < 200; ++k) add(next() * 1.02 - 0.01, next() * 0.45, next() * 360);

for (const [L, C, h] of points) {
    const mapped = new Color("oklch", [L, C, h]).toGamut({ method: "css", space: "srgb" }).to("srgb");
    const text = (x) => Number(x).toPrecision(17);
    console.log([L, C, h].map(String).join(" ") + " " + mapped.coords.map(text).join(" "));
}
