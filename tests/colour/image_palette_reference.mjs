// Writes tests/colour/data/image_palette_merge.txt, the palettes of images
// of a few blocks of flat colour whose colours lie near each other, as
// colorjs.io works them out, independently of the program:
//
//     node tests/colour/image_palette_reference.mjs > tests/colour/data/image_palette_merge.txt
//
// With no more distinct colours than asked, each block is a cluster of its
// own; then, while two clusters' colours lie within 2 of each other by
// CIEDE2000 (deltaE2000 on CIE Lab D50), the nearest pair (the first of
// equals) merges into one whose colour is the pixel-weighted mean of its
// members in Oklab, brought into sRGB by CSS Color 4's gamut mapping and
// rounded to 8 bits. The palette comes largest share first.
//
// Each case is two lines: "image NAME" with pairs of a hex code and its
// number of pixels, then "palette NAME" with pairs of a hex code and its
// number of pixels, in the expected order. A comment line before each
// palette gives the distances that decided it.
import Color from "/opt/colorjs/node_modules/colorjs.io/dist/color.js";

const cases = [
    // A blue and one a step away: one colour, nearer the larger block.
    ["near-blue", [["3366cc", 3000], ["376ac8", 1000], ["f0f0f0", 500]]],
    // Two greys a step apart near black, and near white.
    ["near-black", [["050505", 700], ["070707", 300], ["ffffff", 200]]],
    ["near-white", [["fefefe", 1200], ["fafafa", 1200], ["000000", 100]]],
    // A saturated red and a red a little off it; a green far from both.
    ["near-red", [["ff0000", 900], ["fb0204", 600], ["00ff00", 400]]],
    // Two pairs, each merged, and a colour left alone between them.
    ["two-pairs", [["808000", 800], ["827f02", 400], ["208080", 500], ["217f82", 500], ["c04080", 300]]],
    // A chain: the nearest pair first, then the merged colour against the third.
    ["chain", [["6699cc", 1000], ["679acc", 1200], ["699cce", 1400]]],
    // Just beyond the threshold: both kept, exact.
    ["apart", [["3366cc", 500], ["4866cc", 400]]],
];

// How near a half the rounding came: a case must not hang on it.
let closestHalf = 1;
const hex = (color) => {
    const mapped = color.toGamut({ space: "srgb", method: "css" }).to("srgb");
    for (const x of mapped.coords)
        closestHalf = Math.min(closestHalf, Math.abs(((255 * x) % 1) - 0.5));
    return mapped.coords
        .map((x) => Math.round(255 * Math.min(1, Math.max(0, x))).toString(16).padStart(2, "0"))
        .join("");
};

const lines = [];
for (const [name, blocks] of cases) {
    closestHalf = 1;
    lines.push(`image ${name} ${blocks.map(([c, n]) => `${c} ${n}`).join(" ")}`);
    let clusters = blocks.map(([code, n]) => {
        const lab = new Color(`#${code}`).to("oklab").coords;
        return { n, sum: lab.map((x) => x * n), code };
    });
    const notes = [];
    for (;;) {
        let best = Infinity, bi = -1, bj = -1;
        for (let i = 0; i < clusters.length; ++i)
            for (let j = i + 1; j < clusters.length; ++j) {
                const d = new Color(`#${clusters[i].code}`).deltaE2000(new Color(`#${clusters[j].code}`));
                if (d < best) { best = d; bi = i; bj = j; }
            }
        notes.push(`${best.toFixed(4)}`);
        if (!(best <= 2)) break;
        const a = clusters[bi], b = clusters[bj];
        const n = a.n + b.n;
        const sum = a.sum.map((x, k) => x + b.sum[k]);
        const mean = new Color("oklab", sum.map((x) => x / n));
        clusters[bi] = { n, sum, code: hex(mean) };
        clusters.splice(bj, 1);
    }
    clusters.sort((x, y) => y.n - x.n || parseInt(x.code, 16) - parseInt(y.code, 16));
    lines.push(`# nearest pairs by CIEDE2000, round by round: ${notes.join(" ")}`);
    lines.push(`# closest rounding to a half: ${closestHalf.toFixed(4)}`);
    lines.push(`palette ${name} ${clusters.map((c) => `${c.code} ${c.n}`).join(" ")}`);
}
console.log(lines.join("\n"));
