// What the GoogleTest suites share: the colour records printed as values,
// and tables of named cases. In a table of named cases every row is a struct whose first member
// is `const char* name`. Rows then print as their names in listings and
// failure messages, and parameterised tests are named after them:
//
//   using huevora::test::PrintTo;   // in the namespace that holds the row type
//   INSTANTIATE_TEST_SUITE_P(Group, Test, testing::Values(...), huevora::test::RowName{});
#pragma once

#include "huevora/colour.h"

#include <gtest/gtest.h>

#include <concepts>

#include <ostream>
#include <string>

namespace huevora {

inline void PrintTo(const TRGBColor& c, std::ostream* os)
{
    *os << "(" << c.R << ", " << c.G << ", " << c.B << ")";
}

inline void PrintTo(const THSVColor& c, std::ostream* os)
{
    *os << "(" << c.H << ", " << c.S << ", " << c.V << ")";
}

}  // namespace huevora

namespace huevora::test {

template <typename Row>
concept NamedRow = requires(const Row& row)
{
    {
        row.name
        } -> std::convertible_to<const char*>;
};

template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

struct RowName {
    template <NamedRow Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};

}  // namespace huevora::test
