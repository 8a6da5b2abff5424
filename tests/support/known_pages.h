// The exported page of two rows, byte for byte, as hand-checked text: the
// library's page tests and the scheme tool's html format hold their output
// to the same bytes.
#pragma once

#include <string>

namespace huevora::test {

// Written out in full on purpose: these are the bytes a browser gets.
inline const std::string kStartPage =
    "<html><head><title>Colors created by Huevora</title></head><body>"
    "<h1>Matching colors created by <a href=\"https://huevora.example/\">Huevora</a></h1>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "</body></html>";

// The codes are those of kRedRow in the same order, so a change to that row must be made here too,
// and in both places of each div: the background and the text. Six different codes make swapped or
// repeated swatches show up, which kStartPage, all #000000, cannot do. The third, #FF5500, is hue
// 20 at full saturation and value: green is 255 * 20 / 60 = 85, or 0x55. The adjoining literals
// join without any line break, and none follows the closing html tag, so an added newline breaks a
// byte comparison. As a std::string it may be built at run time, so other static initialisers
// should not rely on it.
inline const std::string kRedPage =
    "<html><head><title>Colors created by Huevora</title></head><body>"
    "<h1>Matching colors created by <a href=\"https://huevora.example/\">Huevora</a></h1>"
    "<div style=\"width: 100px; height: 100px; background: #FF0000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FF0000</div>"
    "<div style=\"width: 100px; height: 100px; background: #B30000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#B30000</div>"
    "<div style=\"width: 100px; height: 100px; background: #FF5500; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FF5500</div>"
    "<div style=\"width: 100px; height: 100px; background: #B33B00; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#B33B00</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #FFFFFF; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FFFFFF</div>"
    "</body></html>";

}  // namespace huevora::test
