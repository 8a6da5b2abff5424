// Texts built into the program.
#pragma once

#ifndef HUEVORA_SITE_ADDRESS
#error "HUEVORA_SITE_ADDRESS must be defined by the build"
#endif
#ifndef HUEVORA_VERSION_TEXT
#error "HUEVORA_VERSION_TEXT must be defined by the build"
#endif

namespace huevora {

// The program's web site, without a trailing slash.
inline constexpr char kSiteAddress[] = HUEVORA_SITE_ADDRESS;
inline constexpr char kVersionText[] = HUEVORA_VERSION_TEXT;
inline constexpr char kCreditLine[] = "(c) 2002-2004 Pellmoor";

}  // namespace huevora
