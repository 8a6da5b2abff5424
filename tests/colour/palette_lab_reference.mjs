// The colours the palette formats' Lab entries (D50) must become: colorjs.io's
// CSS Color 4 gamut mapping into sRGB, each channel rounded from 255 v,
// halves to even. Run once with
//   node tests/colour/palette_lab_reference.mjs
// and the printed rows pasted into palette_formats_test.cpp.
import Color from "/opt/colorjs/node_modules/colorjs.io/dist/color.js";

const samples = [
    [50, 20, -30], [100, 0, 0], [0, 0, 0], [50, 100, -100], [90, -80, 90],
    [30, 60, 40], [75, 0.5, -0.5], [20, -50, -70], [61.5, 45.25, 12.75],
];

function roundHalfEven(x) {
    const f = Math.floor(x);
    const d = x - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return f % 2 === 0 ? f : f + 1;
}

for (const [L, a, b] of samples) {
    const c = new Color("lab", [L, a, b]).to("srgb").toGamut({ method: "css" });
    const channels = c.coords.map(v => roundHalfEven(255 * Math.min(1, Math.max(0, v))));
    const hex = channels.map(v => v.toString(16).padStart(2, "0").toUpperCase()).join("");
    console.log(`        {${L}, ${a}, ${b}, "#${hex}"},`);
}
