// The OKLCH colours tst_adjustview.cpp expects, worked out by colorjs.io:
// each OKLCH point (lightness in percent, chroma, hue in degrees) brought
// into sRGB by CSS Color 4's gamut mapping, each channel clamped and
// rounded to 8 bits halves to even. Run once, by hand:
//
//     node tests/window/adjust_reference.mjs
//
// Each line: the point, the code, and each channel's fraction above its
// whole number, so that a point near a half-way rounding shows.
import Color from "/opt/colorjs/node_modules/colorjs.io/dist/color.js";

const points = [
    // #336699 as the window shows it, and the moves the test makes from it.
    [49.9, 0.099, 250.4],
    [50.2, 0.099, 250.4],
    [50.9, 0.099, 250.4],
    [49.9, 0.104, 250.4],
    [49.9, 0.37, 250.4],
    [49.9, 0.099, 260.4],
    [49.9, 0.099, 249.4],
    // #FF0000 as the window shows it, and the grey at its lightness.
    [62.8, 0.258, 29.2],
    [62.8, 0, 29.2],
    // atspi_adjust.py: red's lightness and chroma at another hue.
    [62.8, 0.258, 142.5],
];

function rounded(v) {
    v = Math.min(1, Math.max(0, v)) * 255;
    const whole = Math.floor(v);
    const above = v - whole;
    const r = above > 0.5 ? whole + 1 : above < 0.5 ? whole : whole % 2 ? whole + 1 : whole;
    return [r, above];
}

for (const [L, C, h] of points) {
    const srgb = new Color("oklch", [L / 100, C, h]).toGamut({space: "srgb", method: "css"}).to("srgb");
    const channels = srgb.coords.map(rounded);
    const code = "#" + channels.map(([r]) => r.toString(16).padStart(2, "0").toUpperCase()).join("");
    console.log(L, C, h, code, channels.map(([, above]) => above.toFixed(3)).join(" "));
}
