#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace plumora {
namespace {

struct LevelCase
{
    const char* name;
    double setting;
    CompanionTalkativenessLevel level;
};

class TalkativenessLevels : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(TalkativenessLevels, ResolveEachThresholdToTheHigherLevel)
{
    EXPECT_EQ(CompanionTalkativenessLevels::resolve(GetParam().setting), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TalkativenessLevels,
    ::testing::Values(LevelCase{"negativeIsNone", -2, CompanionTalkativenessLevel::none},
                      LevelCase{"zeroIsNone", 0, CompanionTalkativenessLevel::none},
                      LevelCase{"nanIsNone", std::nan(""), CompanionTalkativenessLevel::none},
                      LevelCase{"justBelowSlowIsNone", 0.1199, CompanionTalkativenessLevel::none},
                      LevelCase{"slowStartsAt0Point12", 0.12, CompanionTalkativenessLevel::slow},
                      LevelCase{"balancedStartsAt0Point37", 0.37, CompanionTalkativenessLevel::balanced},
                      LevelCase{"middleIsBalanced", 0.5, CompanionTalkativenessLevel::balanced},
                      LevelCase{"socialStartsAt0Point62", 0.62, CompanionTalkativenessLevel::social},
                      LevelCase{"justBelowChattyIsSocial", 0.8599, CompanionTalkativenessLevel::social},
                      LevelCase{"chattyStartsAt0Point86", 0.86, CompanionTalkativenessLevel::chatty},
                      LevelCase{"aboveOneIsChatty", 1.7, CompanionTalkativenessLevel::chatty}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
