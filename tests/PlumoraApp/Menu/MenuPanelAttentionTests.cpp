#include "PlumoraApp/Menu/MenuPanelAttention.h"

#include "PlumoraAppSupport/VirtualClock.h"

#include <QSignalSpy>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// One thing the panel's window reports, then how long passes and what the panel is then.
enum class AttentionReport { shown, focused, unfocused, pointerEntered, pointerLeft, nothing };

struct AttentionStep
{
    AttentionReport report;
    double secondsAfter;
    bool unattended;
};

struct AttentionCase
{
    const char* name;
    std::vector<AttentionStep> steps;
};

void deliverAttentionReport(MenuPanelAttention& attention, AttentionReport report)
{
    switch (report) {
    case AttentionReport::shown:
        attention.panelShown();
        break;
    case AttentionReport::focused:
    case AttentionReport::unfocused:
        attention.setFocused(report == AttentionReport::focused);
        break;
    case AttentionReport::pointerEntered:
    case AttentionReport::pointerLeft:
        attention.setPointerOver(report == AttentionReport::pointerEntered);
        break;
    case AttentionReport::nothing:
        break;
    }
}

class PanelAttentionRule : public ::testing::TestWithParam<AttentionCase>
{
};

TEST_P(PanelAttentionRule, HoldsOnlyOnceNoOneHasLookedForTheDelay)
{
    VirtualClock clock;
    MenuPanelAttention attention(clock);
    double at = 0;
    for (const AttentionStep& step : GetParam().steps) {
        deliverAttentionReport(attention, step.report);
        clock.advance(seconds(step.secondsAfter));
        at += step.secondsAfter;
        EXPECT_EQ(attention.isUnattended(), step.unattended) << "at " << at << " s";
    }
}

constexpr double kLookAwaySeconds = toSeconds(MenuPanelAttention::lookAwayDelay);

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelAttentionRule,
    ::testing::Values(
        AttentionCase{"shownWithNoFocusNorPointerHoldsAfterTheDelay",
                      {{AttentionReport::shown, kLookAwaySeconds - 0.01, false},
                       {AttentionReport::nothing, 0.01, true}}},
        AttentionCase{"focusKeepsItGoing",
                      {{AttentionReport::shown, 1, false}, {AttentionReport::focused, 600, false}}},
        AttentionCase{"thePointerOverItKeepsItGoing",
                      {{AttentionReport::shown, 1, false}, {AttentionReport::pointerEntered, 600, false}}},
        AttentionCase{"losingTheFocusStartsTheWait",
                      {{AttentionReport::focused, 30, false},
                       {AttentionReport::unfocused, kLookAwaySeconds - 0.01, false},
                       {AttentionReport::nothing, 0.01, true}}},
        AttentionCase{"thePointerLeavingStartsTheWait",
                      {{AttentionReport::pointerEntered, 30, false},
                       {AttentionReport::pointerLeft, kLookAwaySeconds - 0.01, false},
                       {AttentionReport::nothing, 0.01, true}}},
        AttentionCase{"eitherOneKeepsItGoingWhileTheOtherGoes",
                      {{AttentionReport::focused, 1, false},
                       {AttentionReport::pointerEntered, 1, false},
                       {AttentionReport::unfocused, 60, false},
                       {AttentionReport::focused, 1, false},
                       {AttentionReport::pointerLeft, 60, false}}},
        AttentionCase{
            "aHeldPanelGoesOnTheMomentItIsFocused",
            {{AttentionReport::shown, kLookAwaySeconds, true}, {AttentionReport::focused, 0, false}}},
        AttentionCase{"aHeldPanelGoesOnTheMomentThePointerComes",
                      {{AttentionReport::shown, kLookAwaySeconds, true},
                       {AttentionReport::pointerEntered, 0, false},
                       {AttentionReport::pointerLeft, kLookAwaySeconds - 0.01, false},
                       {AttentionReport::nothing, 0.01, true}}},
        AttentionCase{"showingAgainCountsAsALook",
                      {{AttentionReport::shown, kLookAwaySeconds, true},
                       {AttentionReport::shown, 0, false},
                       {AttentionReport::nothing, kLookAwaySeconds - 0.01, false},
                       {AttentionReport::nothing, 0.01, true}}},
        AttentionCase{"aRepeatedReportRestartsNothing",
                      {{AttentionReport::unfocused, 0, false},
                       {AttentionReport::shown, kLookAwaySeconds - 1, false},
                       {AttentionReport::unfocused, 1, true},
                       {AttentionReport::pointerLeft, 0, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelAttention, TellsEachChangeOnce)
{
    VirtualClock clock;
    MenuPanelAttention attention(clock);
    QSignalSpy changes(&attention, &MenuPanelAttention::unattendedChanged);
    attention.panelShown();
    clock.advance(MenuPanelAttention::lookAwayDelay * 3);
    EXPECT_EQ(changes.count(), 1);
    attention.setPointerOver(true);
    attention.setFocused(true);
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace plumora::testing
