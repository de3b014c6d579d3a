#include "PlumoraApp/Reminders/ProactivityConditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace plumora {
namespace {

QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Everything passes for a chatty companion.
ProactivityConditionState passing()
{
    ProactivityConditionState state;
    state.level = CompanionTalkativenessLevel::chatty;
    state.featureEnabled = true;
    state.secondsSinceLastCompanionMessage = std::numeric_limits<double>::infinity();
    state.minimumGap = 1200;
    state.secondsSinceLastInput = 30;
    state.secondsPresent = 300;
    state.onDesktop = true;
    state.chatCollapsed = true;
    state.chatSessionReady = true;
    state.sentToday = 7;
    state.dailyCap = 8;
    state.sessionIdle = true;
    return state;
}

TEST(ProactivityConditionState, EachTestBlocksOnItsOwnAndTheBoundariesPass)
{
    struct Row
    {
        const char* name;
        std::function<void(ProactivityConditionState&)> change;
        bool holds;
    };
    const Row rows[] = {
        {"all pass at the boundaries", [](auto&) {}, true},
        {"feature off", [](auto& s) { s.featureEnabled = false; }, false},
        {"level none", [](auto& s) { s.level = CompanionTalkativenessLevel::none; }, false},
        {"silence just short", [](auto& s) { s.secondsSinceLastCompanionMessage = 1199.9; }, false},
        {"silence exactly the gap", [](auto& s) { s.secondsSinceLastCompanionMessage = 1200; }, true},
        {"silence undefined", [](auto& s) { s.secondsSinceLastCompanionMessage = std::nan(""); }, false},
        {"input idle 29.9 s", [](auto& s) { s.secondsSinceLastInput = 29.9; }, false},
        {"presence 299.9 s", [](auto& s) { s.secondsPresent = 299.9; }, false},
        {"no presence", [](auto& s) { s.secondsPresent.reset(); }, false},
        {"in the notch", [](auto& s) { s.onDesktop = false; }, false},
        {"chat expanded", [](auto& s) { s.chatCollapsed = false; }, false},
        {"chat session not ready", [](auto& s) { s.chatSessionReady = false; }, false},
        {"cap reached", [](auto& s) { s.sentToday = 8; }, false},
        {"already generating", [](auto& s) { s.sessionIdle = false; }, false},
    };
    for (const Row& row : rows) {
        ProactivityConditionState state = passing();
        row.change(state);
        EXPECT_EQ(state.allHold(), row.holds) << row.name;
    }
}

TEST(ProactivityConditions, TheLevelsSilenceAndDailyCap)
{
    using Level = CompanionTalkativenessLevel;
    EXPECT_TRUE(std::isinf(ProactivityConditions::minimumGap(Level::none)));
    EXPECT_EQ(ProactivityConditions::dailyCap(Level::none), 0);
    EXPECT_EQ(ProactivityConditions::minimumGap(Level::slow), 5400);
    EXPECT_EQ(ProactivityConditions::dailyCap(Level::slow), 2);
    EXPECT_EQ(ProactivityConditions::minimumGap(Level::balanced), 2700);
    EXPECT_EQ(ProactivityConditions::dailyCap(Level::balanced), 6);
    EXPECT_EQ(ProactivityConditions::minimumGap(Level::social), 1800);
    EXPECT_EQ(ProactivityConditions::dailyCap(Level::social), 5) << "one less than balanced";
    EXPECT_EQ(ProactivityConditions::minimumGap(Level::chatty), 1200);
    EXPECT_EQ(ProactivityConditions::dailyCap(Level::chatty), 8);
}

TEST(ProactivityConditions, TheSilenceIsFromTheNewestAssistantLineOnly)
{
    const QDateTime now = at("2026-12-28T10:00:00Z");
    EXPECT_TRUE(std::isinf(ProactivityConditions::secondsSinceLastAssistantMessage({}, now)));
    EXPECT_TRUE(std::isinf(ProactivityConditions::secondsSinceLastAssistantMessage(
        {{QStringLiteral("user"), at("2026-12-28T09:59:00Z")}}, now)));
    EXPECT_EQ(ProactivityConditions::secondsSinceLastAssistantMessage(
                  {{QStringLiteral("assistant"), at("2026-12-28T09:40:00Z")},
                   {QStringLiteral("assistant"), at("2026-12-28T09:50:00Z")},
                   {QStringLiteral("user"), at("2026-12-28T09:59:00Z")},
                   {QStringLiteral("assistant"), at("2026-12-28T09:45:00Z")}},
                  now),
              600);
}

TEST(ProactivityConditions, TheDayStampIsTheLocalDatePadded)
{
    const QDateTime local(QDate(2026, 3, 7), QTime(23, 59), Qt::LocalTime);
    EXPECT_EQ(ProactivityConditions::dayStamp(local), QStringLiteral("2026-03-07"));
    EXPECT_EQ(ProactivityConditions::dayStamp(QDateTime(QDate(987, 11, 2), QTime(12, 0), Qt::LocalTime)),
              QStringLiteral("0987-11-02"));
}

TEST(ProactivityPresence, StartsWithRecentInputEndsAfterFiveIdleMinutesAndRestartsAfterAGap)
{
    const QDateTime start = at("2026-12-28T10:00:00Z");
    ProactivityPresence presence;
    EXPECT_FALSE(presence.secondsPresent(start));
    presence.sample(start, 10);
    EXPECT_EQ(presence.secondsPresent(start), 0.0) << "the first sample with recent input starts it";

    presence.sample(start.addSecs(300), 40);
    EXPECT_EQ(presence.secondsPresent(start.addSecs(300)), 300.0) << "a gap of exactly 300 s keeps it";
    presence.sample(start.addSecs(601), 40);
    EXPECT_EQ(presence.secondsPresent(start.addSecs(601)), 0.0) << "a gap of 301 s restarts it";

    presence.sample(start.addSecs(700), 300);
    EXPECT_FALSE(presence.secondsPresent(start.addSecs(700))) << "300 s without input ends it";
    presence.sample(start.addSecs(750), 5);
    EXPECT_EQ(presence.secondsPresent(start.addSecs(760)), 10.0) << "a new presence";
}

} // namespace
} // namespace plumora
