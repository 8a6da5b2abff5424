/*
 * Collects the option names found in running text and compares a program's long options with its
 * help text, man page and readme. The man page is first cut down to its SYNOPSIS and OPTIONS
 * sections and freed of roff escapes, since there a dash may be written as an escape; the other
 * two texts are scanned as they are. OptionsNamedIn() does the scanning for all three, so they are
 * held to one idea of what an option looks like. Results are sentences ready to print, and an
 * empty list means agreement.
 */
#include "option_documents.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace huevora::test {

namespace {

bool IsWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file inserts nothing and sets the fail state of `text`, yet str() still gives "",
    // so an empty file differs from one that did not open.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A line of roff as it reads: "\-" a dash, font changes ("\fB", "\f(CW",
// "\f[B]") and "\&" gone, other escapes a blank.
std::string WithoutRoffEscapes(std::string_view line)
{
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        const char escape = line[++i];
        if (escape == '-') {
            text += '-';
        } else if (escape == 'f' && i + 1 < line.size()) {
            // Each branch stops on the last character of the escape, and the loop's ++i steps past
            // it: for "\f(CW" i goes from the f to the W. An unclosed "\f[" swallows the rest of
            // the line.
            if (line[i + 1] == '(')
                i += 3;
            else if (line[i + 1] == '[')
                i = std::min(line.find(']', i), line.size() - 1);
            else
                i += 1;
        } else if (escape == '(') {
            i += 2;
            text += ' ';
        } else if (escape != '&') {
            text += ' ';
        }
    }
    return text;
}

// The text of the SYNOPSIS and OPTIONS sections, escapes undone.
std::string OptionSections(std::string_view page)
{
    std::string text;
    bool inSection = false;
    std::size_t start = 0;
    while (start < page.size()) {
        std::size_t end = page.find('\n', start);
        if (end == std::string_view::npos)
            end = page.size();
        const std::string_view line = page.substr(start, end - start);
        start = end + 1;
        // Quotes and blanks are dropped from the heading, so .SH "OPTIONS" and .SH OPTIONS both
        // match. Any other .SH ends the section, while .SS subsections stay inside it.
        if (line.starts_with(".SH")) {
            std::string name = WithoutRoffEscapes(line.substr(3));
            std::erase(name, '"');
            std::erase(name, ' ');
            inSection = name == "SYNOPSIS" || name == "OPTIONS";
        } else if (inSection && !line.starts_with(".\\\"")) {
            text += WithoutRoffEscapes(line);
            // Keeps a name at the end of one line from running into the first word of the next.
            text += '\n';
        }
    }
    return text;
}

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::vector<std::string> OptionsNamedIn(std::string_view text)
{
    std::vector<std::string> named;
    std::size_t i = 0;
    while (i < text.size()) {
        // A dash after a word character belongs to that word, so "read-only" names no option.
        if (text[i] != '-' || (i > 0 && IsWordCharacter(text[i - 1]))) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] == '-')
            ++i;
        const std::size_t dashes = i - start;
        std::size_t end = i;
        // A name starts with a letter and ends at the first character that is no letter, digit or
        // dash: "--format=html" gives "--format".
        if (end < text.size() && IsLetter(text[end]))
            while (end < text.size() && IsWordCharacter(text[end]) && text[end] != '_')
                ++end;
        const bool name = end > i;
        const bool doubleDashAlone = dashes == 2 && !name;
        // Longer runs of dashes, such as a ruled line, are passed over, while a lone "--" counts
        // as an option of its own.
        if ((dashes <= 2 && name) || doubleDashAlone) {
            std::string option(text.substr(start, end - start));
            if (!Contains(named, option))
                named.push_back(std::move(option));
        }
        i = end;
    }
    return named;
}

std::vector<std::string> OptionsInManPage(const std::filesystem::path& manPage)
{
    const std::optional<std::string> page = ReadFile(manPage);
    return page ? OptionsNamedIn(OptionSections(*page)) : std::vector<std::string>{};
}

std::vector<std::string> OptionDisagreements(const std::vector<std::string>& longOptions,
                                             std::string_view helpText,
                                             const std::filesystem::path& manPage,
                                             const std::filesystem::path& readme)
{
    std::vector<std::string> disagreements;
    const std::optional<std::string> page = ReadFile(manPage);
    const std::optional<std::string> readmeText = ReadFile(readme);
    if (!page)
        disagreements.push_back("cannot read " + manPage.string());
    if (!readmeText)
        disagreements.push_back("cannot read " + readme.string());

    const std::vector<std::string> inHelp = OptionsNamedIn(helpText);
    const std::vector<std::string> inManPage = OptionsInManPage(manPage);
    const std::vector<std::string> inReadme =
        readmeText ? OptionsNamedIn(*readmeText) : std::vector<std::string>{};
    // The entries must carry their dashes, as "--pick", because the scanned names do. A file that
    // could not be read is reported once above and skipped here, rather than once for each option.
    for (const std::string& option : longOptions) {
        if (!Contains(inHelp, option))
            disagreements.push_back(option + " is not in the --help text");
        if (page && !Contains(inManPage, option))
            disagreements.push_back(option + " is not in the SYNOPSIS or OPTIONS of " +
                                    manPage.filename().string());
        if (readmeText && !Contains(inReadme, option))
            disagreements.push_back(option + " is not in " + readme.filename().string());
    }
    // Only the man page is also checked the other way round, and only for long names: short
    // options and the bare "--" are left out.
    for (const std::string& option : inManPage)
        if (option.starts_with("--") && option != "--" && !Contains(longOptions, option))
            disagreements.push_back(manPage.filename().string() + " names " + option +
                                    ", which the program does not know");
    return disagreements;
}

}  // namespace huevora::test
