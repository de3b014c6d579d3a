#include "PlumoraApp/Chat/CompanionReplyFormatGuidance.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct GuidanceCase
{
    const char* name;
    std::optional<CompanionResponseFormatManifest> format;
    std::optional<QString> guidance;
};

class ReplyFormatGuidance : public ::testing::TestWithParam<GuidanceCase>
{
};

TEST_P(ReplyFormatGuidance, StatesOnlyWhatThePackExplicitlyAsks)
{
    EXPECT_EQ(CompanionReplyFormatGuidance::formatGuidance(GetParam().format), GetParam().guidance);
}

using Format = CompanionResponseFormatManifest;
const QString kLowercase =
    QStringLiteral("Write in lowercase. Use periods and question marks; avoid other punctuation.");

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyFormatGuidance,
    ::testing::Values(
        GuidanceCase{"noFormat", std::nullopt, std::nullopt},
        GuidanceCase{"onlyWordCounts", Format{.minWords = 3, .maxWords = 40}, std::nullopt},
        GuidanceCase{
            "everythingAllowed",
            Format{.allowEmoji = true, .allowEmDash = true, .allowBullets = true, .lowercaseOnly = false},
            std::nullopt},
        GuidanceCase{"onlyLowercase", Format{.lowercaseOnly = true}, kLowercase},
        GuidanceCase{
            "everythingAsked",
            Format{.allowEmoji = false, .allowEmDash = false, .allowBullets = false, .lowercaseOnly = true},
            QStringLiteral("Never use emoji. Do not use em dashes. Do not use bullet lists. ") + kLowercase},
        GuidanceCase{"aMissingSentenceLeavesNoExtraBlank", Format{.allowEmoji = false, .allowBullets = false},
                     QStringLiteral("Never use emoji. Do not use bullet lists.")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
