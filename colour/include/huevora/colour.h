// Huevora colour model, the one include that brings the whole library; each
// concept has a small header of its own:
//   model.h         colour records, the packed TColor, Round, RGB <-> HSV,
//                   HTML hex codes and EConvertError
//   swatches.h      the matching-colour rule: the scheme's row of six
//   channel_ramp.h  the ramp drawn under the sliders
//   contrast.h      WCAG 2 contrast between colours and how a ratio is shown
//   notation.h      a colour in CSS notations (CssColor)
//   lab.h           CIE Lab (D50), as CSS Color 4 defines it
//   gamut.h         Oklab, Oklch and CSS Color 4's gamut mapping into sRGB
//   css_read.h      reading any CSS colour (ReadCssColor)
//   names.h         the nearest CSS named colour (CIEDE2000)
//   nearest_passing.h  the nearest colour that reaches a contrast ratio
//   vision.h        the colour as colour-blind eyes see it
//   harmony.h       harmonies, tints, shades, tones and blends of a primary
//   scheme_text.h   the scheme as huevora-scheme prints it, and its writers
//   swatch_page.h   the swatch row as a web page
//   utf8.h          how typed text splits into characters (FirstUtf8Char)
//   random.h        the random primary
//   sample.h        the mean of an area of pixels in linear light
//   image_palette.h the few colours that cover most of an image
//
// Standard library only. Every routine but MillisecondsSinceMidnightUtc
// (which reads the clock) is a pure function of its arguments: records go in
// and come out by value, nothing is cached or shared, so the routines may be
// called from any thread.
//
// Results are bit-exact and the same on every CPU and compiler: every
// "Round" is round-half-to-even, and the one computation that is defined in
// 80-bit extended precision (the chromatic branch of HsvToRgb) is carried
// out in integer arithmetic rather than in `long double`, whose width
// differs between platforms.
#pragma once

#include "huevora/channel_ramp.h"
#include "huevora/contrast.h"
#include "huevora/css_read.h"
#include "huevora/gamut.h"
#include "huevora/harmony.h"
#include "huevora/hsl.h"
#include "huevora/image_palette.h"
#include "huevora/lab.h"
#include "huevora/model.h"
#include "huevora/names.h"
#include "huevora/nearest_passing.h"
#include "huevora/notation.h"
#include "huevora/palette.h"
#include "huevora/random.h"
#include "huevora/sample.h"
#include "huevora/scheme_text.h"
#include "huevora/swatch_page.h"
#include "huevora/swatches.h"
#include "huevora/utf8.h"
#include "huevora/vision.h"
