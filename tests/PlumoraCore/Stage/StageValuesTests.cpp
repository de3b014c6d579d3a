#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/NotchStageValues.h"
#include "PlumoraCore/Stage/StageConversationValues.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QDateTime kStageValuesEpoch = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

TEST(DesktopMotionSegment, HoldsTheStartBeforeTheEndAfterAndEasesBetween)
{
    const DesktopMotionSegment segment{0.2, 0.6, kStageValuesEpoch, 2.0};
    const auto linear = [](double share) { return share; };
    EXPECT_DOUBLE_EQ(segment.progress(kStageValuesEpoch.addSecs(-1), linear), 0.2);
    EXPECT_DOUBLE_EQ(segment.progress(kStageValuesEpoch, linear), 0.2);
    EXPECT_DOUBLE_EQ(segment.progress(kStageValuesEpoch.addMSecs(500), linear), 0.3);
    EXPECT_DOUBLE_EQ(segment.progress(kStageValuesEpoch.addMSecs(500), [](double s) { return s * s; }),
                     0.225);
    EXPECT_DOUBLE_EQ(segment.progress(kStageValuesEpoch.addSecs(2), linear), 0.6);
    const DesktopMotionSegment still{0.5, 0.5, kStageValuesEpoch, 0};
    EXPECT_DOUBLE_EQ(still.progress(kStageValuesEpoch.addSecs(3), linear), 0.5);
}

TEST(NotchConversationBubble, StaysActiveUntilItsVisibleUntilOnly)
{
    NotchConversationBubble bubble{QUuid::createUuid(), "hi", NotchShoulder::right, kStageValuesEpoch,
                                   std::nullopt};
    EXPECT_TRUE(bubble.isActive(kStageValuesEpoch.addYears(10)));
    bubble.visibleUntil = kStageValuesEpoch.addSecs(5);
    EXPECT_TRUE(bubble.isActive(kStageValuesEpoch.addMSecs(4999)));
    EXPECT_FALSE(bubble.isActive(kStageValuesEpoch.addSecs(5)));
    NotchConversationBubble other = bubble;
    other.id = QUuid::createUuid();
    EXPECT_NE(bubble, other);
}

TEST(NotchValues, RawValuesAreExactAndCaseSensitive)
{
    EXPECT_EQ(fromRawValue<NotchShoulder>("right"), NotchShoulder::right);
    EXPECT_EQ(fromRawValue<NotchShoulder>("Right"), std::nullopt);
    EXPECT_EQ(fromRawValue<NotchShoulder>(""), std::nullopt);
    EXPECT_EQ(fromRawValue<NotchActivityKind>("videogame"), NotchActivityKind::videogame);
    EXPECT_EQ(fromRawValue<NotchActivityKind>("videogam3"), std::nullopt);
    EXPECT_EQ(allCases<NotchActivityKind>.size(), 9u);
    EXPECT_EQ(allCases<NotchActivityKind>.back(), NotchActivityKind::videogame);
}

TEST(NotchActivityPlan, LooksActivitiesUpByTheirFirstEntry)
{
    NotchActivityPlan plan;
    plan.activities = {{NotchActivityKind::reading, std::nullopt, "read_a", {}, std::nullopt},
                       {NotchActivityKind::reading, std::nullopt, "read_b", {}, std::nullopt}};
    ASSERT_NE(plan.activity(NotchActivityKind::reading), nullptr);
    EXPECT_EQ(plan.activity(NotchActivityKind::reading)->loop, QStringLiteral("read_a"));
    EXPECT_EQ(plan.activity(NotchActivityKind::napping), nullptr);
    EXPECT_EQ(NotchActivityPlan::empty(), (NotchActivityPlan{std::nullopt, std::nullopt, {}, {}}));
}

TEST(NotchActivityPhase, ComparesEveryValueItsCaseCarries)
{
    EXPECT_NE(NotchActivityPhase::activityLoop(NotchActivityKind::reading, 2, 0),
              NotchActivityPhase::activityLoop(NotchActivityKind::reading, 2, 1));
    EXPECT_NE(NotchActivityPhase::activityEnter(NotchActivityKind::reading),
              NotchActivityPhase::activityExit(NotchActivityKind::reading));
    EXPECT_EQ(NotchActivityPhase::activityVariant(NotchActivityKind::popcorn, 3),
              NotchActivityPhase::activityVariant(NotchActivityKind::popcorn, 3));
    EXPECT_EQ(NotchActivityPhase::inactive(), NotchActivityPhase{});
}

} // namespace
} // namespace plumora
