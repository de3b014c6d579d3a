// Which names a request may use for a table, a column, a function or an alias.
#include "PlumoraLocalBackend/Rest/LocalRestQuery.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct IdentifierCase
{
    const char* name;
    QString text;
    bool accepted;
};

void PrintTo(const IdentifierCase& row, std::ostream* out)
{
    *out << row.name;
}

const IdentifierCase identifierCases[] = {
    {"aPlainName", QStringLiteral("display_name"), true},
    {"anUnderscoreFirst", QStringLiteral("_private"), true},
    {"digitsAfterTheFirst", QStringLiteral("v1_state"), true},
    {"sixtyThreeCharacters", QString(63, u'a'), true},
    {"sixtyFourCharacters", QString(64, u'a'), false},
    {"aDigitFirst", QStringLiteral("1st"), false},
    {"nothing", QString(), false},
    {"aHyphen", QStringLiteral("user-id"), false},
    {"aSpace", QStringLiteral("user id"), false},
    {"aQuote", QStringLiteral("id\""), false},
    {"aLetterBeyondAscii", QStringLiteral("n\u00e4me"), false},
    {"aLastLineFeed", QStringLiteral("id\n"), false},
    {"twoLastLineFeeds", QStringLiteral("id\n\n"), false},
    {"aFirstLineFeed", QStringLiteral("\nid"), false},
    {"aLineFeedAlone", QStringLiteral("\n"), false},
};

class RestIdentifier : public ::testing::TestWithParam<IdentifierCase>
{
};

TEST_P(RestIdentifier, IsAcceptedOnlyWhenItIsAName)
{
    EXPECT_EQ(isRestIdentifier(GetParam().text), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestIdentifier, ::testing::ValuesIn(identifierCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
