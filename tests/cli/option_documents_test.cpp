// The options the parsers know against the documents: --help, the man page
// and README name every long option, and the man page offers none that the
// parser refuses. The list comes from the parser's own table, so a new
// option fails here until it is documented.

#include <string>
#include <vector>

#include <getopt.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "option_documents.h"
#include "options.h"

#if !defined(HUEVORA_SCHEME_MAN_PAGE) || !defined(HUEVORA_README)
#error "the build must define the documents' paths in the source tree"
#endif

namespace {

using huevora::SchemeToolOptions;
using huevora::test::OptionDisagreements;
using huevora::test::OptionsInManPage;
using huevora::test::OptionsNamedIn;
using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

SchemeToolOptions ParseOne(std::string argument)
{
    std::string program = "huevora-scheme";
    char* argv[] = {program.data(), argument.data(), nullptr};
    return huevora::ParseSchemeToolOptions(2, argv);
}

std::vector<std::string> SchemeToolLongOptions()
{
    std::vector<std::string> names;
    for (const option& o : huevora::SchemeToolLongOptions())
        names.push_back(std::string("--") + o.name);
    return names;
}

TEST(SchemeToolDocuments, NameEveryLongOption)
{
    const SchemeToolOptions help = ParseOne("--help");
    ASSERT_EQ(help.action, SchemeToolOptions::Action::Print);
    EXPECT_THAT(OptionDisagreements(SchemeToolLongOptions(), help.text, HUEVORA_SCHEME_MAN_PAGE,
                                    HUEVORA_README),
                IsEmpty());
}

TEST(SchemeToolDocuments, ManPageOptionsAreAccepted)
{
    const std::vector<std::string> named = OptionsInManPage(HUEVORA_SCHEME_MAN_PAGE);
    // The page is read at all: its synopsis and the short form of --format.
    ASSERT_THAT(named, IsSupersetOf({"--", "--random", "--seed", "--help", "-f", "--format"}));
    for (const std::string& option : named) {
        // A value missing is no refusal: the parser knows the option.
        const SchemeToolOptions parsed = ParseOne(option);
        EXPECT_THAT(parsed.text,
                    Not(AnyOf(StartsWith("unknown option"), StartsWith("ambiguous option"))))
            << option;
    }
}

// huevora's own options are read by Qt's parser, so its documents are held
// to them beside it, in tests/window/tst_commandline.cpp.

// The reader of option names itself, on the forms the documents use.
TEST(OptionsNamedIn, FindsOptionsNotWordsWithDashes)
{
    EXPECT_THAT(OptionsNamedIn("  -f, --format=FORMAT  --color[=WHEN] `--seed=N` --seed"),
                ElementsAre("-f", "--format", "--color", "--seed"));
    EXPECT_THAT(OptionsNamedIn("huevora-scheme UTF-8 24-bit -- [--] --- -8 a--b"),
                ElementsAre("--"));
}

TEST(OptionDisagreements, TellsWhatIsMissingWhere)
{
    const std::vector<std::string> found = OptionDisagreements(
        {"--format", "--bogus"}, "--format=FORMAT", HUEVORA_SCHEME_MAN_PAGE, HUEVORA_README);
    EXPECT_THAT(
        found,
        IsSupersetOf({"--bogus is not in the --help text",
                      "--bogus is not in the SYNOPSIS or OPTIONS of huevora-scheme.1.in",
                      "--bogus is not in README.md",
                      "huevora-scheme.1.in names --contrast, which the program does not know"}));
    EXPECT_THAT(found, Not(testing::Contains(testing::HasSubstr("--format "))));
}

}  // namespace
