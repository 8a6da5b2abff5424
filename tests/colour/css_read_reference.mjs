// Writes tests/colour/data/css_read.txt, the colours colorjs.io reads from
// CSS colour texts, brought into sRGB by its CSS gamut mapping,
// independently of the program:
//
//     node tests/colour/css_read_reference.mjs > tests/colour/data/css_read.txt
//
// Each line: the sRGB channels 0..1 with 17 significant digits, a tab, then
// the text. The texts are valid CSS Color 4 whose values lie where CSS and
// colorjs.io agree (colorjs.io does not clamp rgb(), hsl() and hwb(); the
// test's hand-worked table holds those): every form, both syntaxes, units,
// none, and colours far outside sRGB.
import Color from "/opt/colorjs/node_modules/colorjs.io/dist/color.js";

const texts = [
    "rgb(51 102 153)", "rgb(51, 102, 153)", "rgba(51, 102, 153, 1)", "rgb(20% 40% 60%)",
    "rgb(20%, 40%, 60%)", "rgb(51 40% 153 / 1)", "RGB(51 102 153 / 100%)", "rgb( 51   102\t153 )",
    "rgb(5.1e1 1.02E2 +153)", "rgb(.5 0.25 254.75)", "rgb(none 102 none)",
    "hsl(210 50% 40%)", "hsl(210, 50%, 40%)", "hsla(210, 50%, 40%, 1)", "hsl(210deg 50 40)",
    "hsl(3.6651914291880923rad 50% 40%)", "hsl(233.33333333333334grad 50% 40%)",
    "hsl(0.5833333333333334turn 50% 40%)", "hsl(-150 50% 40%)", "hsl(570 50% 40%)",
    "hsl(none 0% 50%)", "hsl(120 100% 25% / 1)",
    "hwb(210 20% 40%)", "hwb(30 0% 0%)", "hwb(none 30% 30%)", "hwb(210 20 40)",
    "lab(41.52% -4.57 -33.49)", "lab(41.52 -4.57 -33.49)", "lab(50% 40% -40%)",
    "lab(54.29% 80.80 69.89)", "lab(90% -120 120)", "lab(30% 100 -130)", "lab(none 20 20)",
    "lch(41.52% 33.80 262.23)", "lch(50 60 0.5turn)", "lch(60% 100% 30)", "lch(70% 150 140)",
    "lch(20% 80 300)", "lch(95% 40 90)",
    "oklab(49.93% -0.0330 -0.0930)", "oklab(0.4993 -0.033 -0.093)", "oklab(60% 50% -50%)",
    "oklab(0.9 -0.3 0.2)", "oklab(0.3 0.2 -0.35)", "oklab(0.5 none none)",
    "oklch(62.80% 0.2577 29.23)", "oklch(0.628 0.2577 29.23deg)", "oklch(45.2% 0.3132 264.05)",
    "oklch(70% 0.4 140)", "oklch(90% 0.3 100)", "oklch(99% 0.1 200)", "oklch(2% 0.1 30)",
    "oklch(50% 100% 328)", "oklch(60% 0.25 1rad)", "oklch(80% 0.2 none)", "oklch(0.5 5 250)",
    "color(srgb 0.2 0.4 0.6)", "color(srgb 20% 40% 60%)", "color(srgb 1.2 0 0)",
    "color(srgb -0.2 0.5 1.5)", "color(srgb none 0.5 0.5)",
    "color(display-p3 0.2499 0.3952 0.5840)", "color(display-p3 1 0 0)", "color(display-p3 0 1 0)",
    "color(display-p3 0 0 1)", "color(display-p3 1 1 0)", "color(display-p3 50% 50% 50%)",
    "#336699", "#369", "#336699ff", "#369F", "#AbCdEf", "rebeccapurple", "RebeccaPurple",
    "LIGHTGOLDENRODYELLOW", "grey", "gray", "aqua", "cyan",
];
for (const text of texts) {
    const color = new Color(text).to("srgb").toGamut({ method: "css" });
    console.log(color.coords.map((x) => Number(x).toPrecision(17)).join(" ") + "\t" + text);
}
