// Whether a program's options and its documents agree: every long option
// the parser knows is in --help, in the man page and in README, and the man
// page offers no long option the parser does not know. Plain C++ with no
// test framework, so a GoogleTest or a Qt Test suite can use it alike.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace huevora::test {

// The options a text names, in order and once each: "--name" or "-n" where
// the dashes do not continue a word ("huevora-scheme" names none), and "--"
// on its own. A value stays off: "--seed=N" names "--seed".
std::vector<std::string> OptionsNamedIn(std::string_view text);

// The options a man page (roff source) names in its SYNOPSIS and OPTIONS
// sections, with roff's escapes undone ("\-\-seed=\fIN\fP" names "--seed").
// Empty when the page cannot be read.
std::vector<std::string> OptionsInManPage(const std::filesystem::path& manPage);

// Every way `longOptions` ("--format", ...) and the documents disagree, one
// line each for a failure message: a long option missing from `helpText`,
// from the man page's SYNOPSIS and OPTIONS or from README, a long option the
// man page names there that is not in the list, a document that cannot be
// read. Empty when they agree. A program without --help passes "".
std::vector<std::string> OptionDisagreements(const std::vector<std::string>& longOptions,
                                             std::string_view helpText,
                                             const std::filesystem::path& manPage,
                                             const std::filesystem::path& readme);

}  // namespace huevora::test
