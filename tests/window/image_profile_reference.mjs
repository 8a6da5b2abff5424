// The sRGB colours of the image-palette test's profiled blocks, worked out
// by colorjs.io (run once; the test holds the figures):
//   NODE_PATH=/opt/colorjs/node_modules node tests/window/image_profile_reference.mjs
import Color from "/opt/colorjs/node_modules/colorjs.io/dist/color.js";

for (const [space, rgb] of [["p3", [60, 100, 170]], ["a98rgb", [120, 140, 100]]]) {
    const srgb = new Color(space, rgb.map(v => v / 255)).to("srgb");
    console.log(space, rgb.join(" "), "->",
                srgb.coords.map(v => (v * 255).toFixed(3)).join(" "));
}
