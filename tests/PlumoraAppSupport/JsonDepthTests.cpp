#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/JsonParsing.h"

#include <gmock/gmock.h>

#include <ostream>
#include <string>

using namespace plumora;

namespace {

// `depth` levels of arrays or objects around a number.
std::string nested(std::size_t depth, bool objects)
{
    std::string text;
    for (std::size_t level = 0; level < depth; ++level)
        text += objects ? R"({"a":)" : "[";
    text += "1";
    text += std::string(depth, objects ? '}' : ']');
    return text;
}

struct DepthCase
{
    const char* name;
    std::string text;
    bool accepted;

    friend void PrintTo(const DepthCase& row, std::ostream* out) { *out << row.name; }
};

class JsonDepth : public ::testing::TestWithParam<DepthCase>
{
};

TEST_P(JsonDepth, IsBoundAtParse)
{
    const DepthCase& row = GetParam();
    if (row.accepted) {
        const Json value = parseJson(row.text);
        EXPECT_EQ(value.dump(), row.text) << "a value at the bound is whole and prints back";
        EXPECT_FALSE(parseJsonOrDiscarded(row.text).is_discarded());
        return;
    }
    try {
        parseJson(row.text);
        FAIL() << "parsed text nested past the bound";
    } catch (const JsonDecodeError& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("malformed JSON"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("nested deeper than 512"));
    }
    EXPECT_TRUE(parseJsonOrDiscarded(row.text).is_discarded());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDepth,
    ::testing::Values(DepthCase{"arraysAtTheBound", nested(kMaxJsonDepth, false), true},
                      DepthCase{"objectsAtTheBound", nested(kMaxJsonDepth, true), true},
                      DepthCase{"arraysOneLevelPast", nested(kMaxJsonDepth + 1, false), false},
                      DepthCase{"objectsOneLevelPast", nested(kMaxJsonDepth + 1, true), false},
                      // What overflowed the stack: a body that is all opening brackets.
                      DepthCase{"hundredThousandOpenBrackets", R"({"message":)" + std::string(100000, '['),
                                false},
                      DepthCase{"deepAndClosed", nested(100000, false), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Depth is nesting, not count: many values side by side at a shallow depth are fine.
TEST(JsonDepthBound, CountsNestingNotSiblings)
{
    std::string wide = "[";
    for (int index = 0; index < 20000; ++index)
        wide += (index ? ",[[1]]" : "[[1]]");
    wide += "]";
    EXPECT_EQ(parseJson(wide).size(), 20000u);
}

} // namespace
