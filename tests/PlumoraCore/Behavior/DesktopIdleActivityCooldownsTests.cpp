#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

using Kind = BehaviorCandidate::Dispatch::Kind;
using namespace DesktopIdleActivityCooldowns;

const QDateTime kNoon(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);

TEST(IdleActivityKeys, NameTheRoutineACandidateRuns)
{
    const auto key = [](BehaviorArchetype archetype, BehaviorCandidate::Dispatch dispatch) {
        return desktopIdleActivityKey({archetype, BehaviorPlace::inPlace, dispatch}).toStdString();
    };
    EXPECT_EQ(key(BehaviorArchetype::restNap, BehaviorCandidate::Dispatch::of(Kind::sit)),
              "routine:recharge");
    EXPECT_EQ(key(BehaviorArchetype::sit, BehaviorCandidate::Dispatch::of(Kind::sit)), "ambient:sit");
    EXPECT_EQ(
        key(BehaviorArchetype::focusHobby, BehaviorCandidate::Dispatch::reviewedFamily("reading", true)),
        "reviewed:reading");
    EXPECT_EQ(key(BehaviorArchetype::freeRoam, BehaviorCandidate::Dispatch::of(Kind::freeRoam)),
              "routine:activeRoaming");
    EXPECT_EQ(key(BehaviorArchetype::calmHobby, BehaviorCandidate::Dispatch::of(Kind::musicSettled)),
              "ambient:musicSettled");
}

struct DurationCase
{
    const char* key;
    double seconds;
};

TEST(IdleActivityCooldownLengths, ByKeyWithFallbacksForReviewedAndOtherKeys)
{
    const DurationCase rows[] = {{"ambient:trot", 10},
                                 {"ambient:hop", 36},
                                 {"ambient:expressive", 28},
                                 {"ambient:specialEvent", 540},
                                 {"ambient:sit", 90},
                                 {"ambient:musicSettled", 150},
                                 {"routine:contextExcursion", 120},
                                 {"routine:activeRoaming", 42},
                                 {"routine:recharge", 300},
                                 {"routine:nap", 300},
                                 {"reviewed:napping", 300},
                                 {"reviewed:reading", 90},
                                 {"ambient:walk", 120},
                                 {"Ambient:hop", 120}};
    for (const DurationCase& row : rows)
        EXPECT_EQ(desktopIdleActivityCooldownDuration(QString::fromLatin1(row.key)), row.seconds) << row.key;
}

TEST(IdleActivityCooldownTable, AMarkedKeyRestsUntilItsLengthHasPassed)
{
    DesktopIdleActivityCooldownTable table;
    table.markDesktopIdleActivityCooldown(QStringLiteral("ambient:hop"), kNoon);
    EXPECT_TRUE(table.isCoolingDown(QStringLiteral("ambient:hop"), kNoon.addSecs(35)));
    EXPECT_FALSE(table.isCoolingDown(QStringLiteral("ambient:hop"), kNoon.addSecs(36)));
    EXPECT_FALSE(table.isCoolingDown(QStringLiteral("ambient:walk"), kNoon));
    const BehaviorCandidate hop{BehaviorArchetype::hop, BehaviorPlace::inPlace,
                                BehaviorCandidate::Dispatch::of(Kind::hop)};
    EXPECT_TRUE(table.isCoolingDown(hop, kNoon.addSecs(1)));
}

TEST(IdleActivityCooldownTable, MarkingPrunesEveryEntryThatHasEnded)
{
    DesktopIdleActivityCooldownTable table;
    table.markDesktopIdleActivityCooldown(QStringLiteral("ambient:trot"), kNoon);       // ends 12:00:10
    table.markDesktopIdleActivityCooldown(QStringLiteral("ambient:expressive"), kNoon); // ends 12:00:28
    table.markDesktopIdleActivityCooldown(QStringLiteral("ambient:hop"), kNoon);        // ends 12:00:36
    table.markDesktopIdleActivityCooldown(QStringLiteral("ambient:sit"), kNoon.addSecs(28));
    EXPECT_FALSE(table.cooldownEnd(QStringLiteral("ambient:trot")));
    EXPECT_FALSE(table.cooldownEnd(QStringLiteral("ambient:expressive"))) << "an end at the mark is pruned";
    EXPECT_EQ(table.cooldownEnd(QStringLiteral("ambient:hop")), kNoon.addSecs(36));
    EXPECT_EQ(table.cooldownEnd(QStringLiteral("ambient:sit")), kNoon.addSecs(28 + 90));
    EXPECT_EQ(table.entries().size(), 2u);
}

TEST(IdleActivityCooldownTable, MarkingAgainReplacesTheEnd)
{
    DesktopIdleActivityCooldownTable table;
    table.markDesktopIdleActivityCooldown(QStringLiteral("ambient:hop"), kNoon.addSecs(100));
    table.markDesktopIdleActivityCooldown(QStringLiteral("ambient:hop"), kNoon);
    EXPECT_EQ(table.cooldownEnd(QStringLiteral("ambient:hop")), kNoon.addSecs(36));
}

} // namespace
} // namespace plumora
