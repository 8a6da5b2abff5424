// Writes tests/colour/data/harmony_oklch.txt, the Oklch harmonies, the
// mixes and some blends of a sample of colours, worked out independently of
// the program by colorjs.io (CSS Color 4 gamut mapping, method "css"):
//
//   node tests/colour/harmony_reference.mjs > tests/colour/data/harmony_oklch.txt
//
// (colorjs.io 0.7.1, installed under /opt/colorjs/node_modules)
//
// Each line: RRGGBB, the row's word (with the other colour and the number of
// steps for "blend"), then for each colour after the primary its three sRGB
// channels scaled to 0..255 before rounding, four decimals, so that a test
// can tell a value next to a rounding boundary. Hue rules of a grey are left
// out (a grey has no hue). The primary's Oklch and Oklab are colorjs.io's
// own, from the colour's sRGB.
import Color from "/opt/colorjs/node_modules/colorjs.io/src/index.js";
import { toGamutCSS } from "/opt/colorjs/node_modules/colorjs.io/src/toGamut.js";

const TURNS = {
    complementary: [180],
    split: [150, 210],
    analogous: [-30, 30],
    triadic: [120, 240],
    square: [90, 180, 270],
    rectangle: [60, 180, 240],
};
const MIXES = ["tints", "shades", "tones"];

function sample() {
    const chosen = [
        "000000", "FFFFFF", "808080", "777777", "010101", "FEFEFE",  // greys
        "0000FF", "1010F0", "3300FF", "0022CC", "2040FF", "000080",  // saturated blues
        "FFFF00", "F0E000", "FFEE33", "CCCC00", "FFD700",            // yellows
        "FEFEFD", "FFFAF0", "FFFFFE", "F0FFFF", "FFF0F5", "FDFFFC",  // near white
        "010002", "050301", "000100", "0A0000", "020406", "000001",  // near black
        "FF0000", "00FF00", "00FFFF", "FF00FF", "336699", "4682B4",
        "FF8800", "7FFF00", "8A2BE2", "DC143C", "00CED1", "FF1493",
    ];
    const colours = [...chosen];
    let seed = 2024;
    for (let i = 0; i < 160; ++i) {
        seed = (seed * 1103515245 + 12345) % 2 ** 31;
        const v = [(seed >> 7) & 255, (seed >> 15) & 255, (seed >> 23) & 255];
        colours.push(v.map(c => c.toString(16).padStart(2, "0").toUpperCase()).join(""));
    }
    return colours;
}

function colourOf(hex) {
    return new Color("srgb", [0, 2, 4].map(i => parseInt(hex.slice(i, i + 2), 16) / 255));
}

// An sRGB colour mapped into gamut by the CSS method, its channels on 0..255.
function channels(color) {
    const mapped = toGamutCSS(color, { space: "srgb" });
    return mapped.coords.map(c => (Math.min(1, Math.max(0, c)) * 255).toFixed(4)).join(" ");
}

function mix(from, to, t) {
    const a = from.to("oklab").coords;
    const b = to.to("oklab").coords;
    return new Color("oklab", [0, 1, 2].map(i => a[i] + (b[i] - a[i]) * t));
}

const isGrey = hex => hex.slice(0, 2) === hex.slice(2, 4) && hex.slice(2, 4) === hex.slice(4, 6);

const lines = [];
const colours = sample();
for (const hex of colours) {
    const primary = colourOf(hex);
    if (!isGrey(hex)) {
        const [L, C, h] = primary.to("oklch").coords;
        for (const [word, offsets] of Object.entries(TURNS)) {
            const row = offsets.map(o => channels(new Color("oklch", [L, C, (((h + o) % 360) + 360) % 360])));
            lines.push(`${hex} ${word} ${row.join("  ")}`);
        }
    }
    const lab = primary.to("oklab").coords;
    const targets = {
        tints: new Color("srgb", [1, 1, 1]),
        shades: new Color("srgb", [0, 0, 0]),
        tones: new Color("oklab", [lab[0], 0, 0]),
    };
    for (const word of MIXES) {
        const row = [1, 2, 3, 4].map(k => channels(mix(primary, targets[word], k / 5)));
        lines.push(`${hex} ${word} ${row.join("  ")}`);
    }
}
// Blends: each colour with the next one in the sample, in 3 to 16 steps.
for (let i = 0; i + 1 < colours.length; ++i) {
    const steps = 3 + (i % 14);
    const from = colourOf(colours[i]);
    const to = colourOf(colours[i + 1]);
    const row = [];
    for (let k = 1; k < steps - 1; ++k)
        row.push(channels(mix(from, to, k / (steps - 1))));
    lines.push(`${colours[i]} blend ${colours[i + 1]} ${steps} ${row.join("  ")}`);
}
process.stdout.write(lines.join("\n") + "\n");
