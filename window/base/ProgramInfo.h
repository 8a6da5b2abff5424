// Texts built into the program. The version text, HUEVORA_VERSION_TEXT, comes
// from the project version in the build and is used as it is.
#pragma once

#include "huevora_version.h"

namespace huevora {

// The program's name: the main window's and the error box's title, and the
// application name.
inline constexpr char kProgramName[] = "Huevora";
// The program's web site, without a trailing slash.
inline constexpr char kSiteAddress[] = HUEVORA_SITE_ADDRESS;
inline constexpr char kCreditLine[] = "(c) 2002-2004 Pellmoor";
// The code of black: every label shows it before the first change, and the
// typed-code box offers it.
inline constexpr char kInitialCode[] = "#000000";

}  // namespace huevora
