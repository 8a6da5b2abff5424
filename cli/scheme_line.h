// One line of huevora-scheme's output: a colour code in, the six codes of its
// scheme out. Kept apart from main.cpp so the tests and the benchmarks can
// drive it without a process.
#pragma once

#include <string>
#include <string_view>

namespace huevora {

// Reads `code` as a typed colour code and, when it is good, appends to `out`
// the six codes of its scheme separated by single spaces and ended by '\n':
// the colour itself, its shade, the two companions and the two greys.
// Returns true then. When the code is bad, `out` is left as it was, `error`
// receives the message as the user should read it (full stop included) and
// the result is false.
bool SchemeLine(std::string_view code, std::string& out, std::string& error);

}  // namespace huevora
