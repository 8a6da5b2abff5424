/*
 * Formats one code through FormatLine with a default SchemeRun.
 */
#include "scheme_line.h"

#include "format_line.h"

namespace huevora {

bool SchemeLine(std::string_view code, std::string& out, std::string& error)
{
    // Built once, on the first call, even with concurrent callers.
    static const SchemeRun kPlain;
    return FormatLine(kPlain, code, out, error);
}

}  // namespace huevora
