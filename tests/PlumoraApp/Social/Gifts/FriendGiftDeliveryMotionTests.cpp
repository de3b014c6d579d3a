#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryMotion.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationSetManifest.h"
#include "PlumoraCompanionKit/Models/CompanionMixingManifest.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace plumora::testing {
namespace {

constexpr double kTolerance = 1e-9;

CompanionMovementVariantManifest variant(const char* animation, double speed)
{
    return {.name = QString::fromLatin1(animation),
            .weight = 1,
            .animation = QString::fromLatin1(animation),
            .speed = speed};
}

CompanionAnimationSetManifest walker(double speed, std::optional<QString> carrying = std::nullopt,
                                     std::optional<QString> drop = std::nullopt)
{
    CompanionAnimationSetManifest animations;
    animations.movement.walk.push_back(variant("pebble_walk", speed));
    animations.movement.run.push_back(variant("pebble_run", 1.0));
    if (carrying) {
        CompanionSocialAnimationManifest social;
        social.friendGiftDelivery = CompanionFriendGiftDeliveryAnimationManifest{
            .carryingAnimation = *carrying, .dropAnimation = drop};
        animations.social = social;
    }
    return animations;
}

FriendGiftClipLength lengths(std::map<QString, double> table)
{
    return [table](const QString& name) -> std::optional<double> {
        const auto found = table.find(name);
        return found == table.end() ? std::nullopt : std::optional(found->second);
    };
}

struct PlanRow
{
    const char* what;
    std::optional<CompanionAnimationSetManifest> animations;
    std::optional<double> override;
    FriendGiftClipLength clipLength;
    DesktopTravelPace pace;
    double enter;
    double drop;
    double exit;
};

TEST(FriendGiftDeliveryMotionPlan, DurationsFollowThePaceTheSpeedAndTheDropClip)
{
    const QString plain = QStringLiteral("pebble_gift_walking_A_loop");
    const PlanRow rows[] = {
        {"no pack: the defaults", std::nullopt, std::nullopt, {}, DesktopTravelPace::walk, 3.8, 0.55, 1.8},
        {"walk at 1.2 without a drop clip",
         walker(1.2, plain),
         std::nullopt,
         {},
         DesktopTravelPace::walk,
         3.168 / 1.2,
         0.55,
         6.072 / 1.2},
        {"a slow variant counts as 0.18",
         walker(0.1),
         std::nullopt,
         {},
         DesktopTravelPace::walk,
         17.6,
         0.55,
         6.072 / 0.18},
        {"a fast variant holds at the floors",
         walker(10),
         std::nullopt,
         {},
         DesktopTravelPace::walk,
         1.2,
         0.55,
         0.7},
        {"a running carry picks the run variant",
         walker(1.2, QStringLiteral("pebble_running_gift")),
         std::nullopt,
         {},
         DesktopTravelPace::run,
         1.632,
         0.55,
         3.128},
        {"'running' without its underscore keeps walking",
         walker(1.2, QStringLiteral("pebble_gift_running")),
         std::nullopt,
         {},
         DesktopTravelPace::walk,
         3.168 / 1.2,
         0.55,
         6.072 / 1.2},
        {"a drop clip of 1 s", walker(1.2, plain, QStringLiteral("drop")), std::nullopt,
         lengths({{QStringLiteral("drop"), 1.0}}), DesktopTravelPace::walk, 3.168 / 1.2, 1.12, 6.072 / 1.2},
        {"a drop clip of 0.05 s is floored", walker(1.2, plain, QStringLiteral("drop")), std::nullopt,
         lengths({{QStringLiteral("drop"), 0.05}}), DesktopTravelPace::walk, 3.168 / 1.2, 0.2, 6.072 / 1.2},
        {"a drop clip without a skeleton",
         walker(1.2, plain, QStringLiteral("drop")),
         std::nullopt,
         {},
         DesktopTravelPace::walk,
         3.168 / 1.2,
         2.25,
         6.072 / 1.2},
        {"a drop clip the skeleton lacks", walker(1.2, plain, QStringLiteral("drop")), std::nullopt,
         lengths({}), DesktopTravelPace::walk, 3.168 / 1.2, 2.25, 6.072 / 1.2},
    };
    for (const PlanRow& row : rows) {
        const FriendGiftDeliveryMotionPlan plan = FriendGiftDeliveryMotion::plan(
            row.animations ? &*row.animations : nullptr, row.override, row.clipLength);
        EXPECT_EQ(plan.travelPace, row.pace) << row.what;
        EXPECT_NEAR(plan.enterDuration, row.enter, kTolerance) << row.what;
        EXPECT_NEAR(plan.dropDuration, row.drop, kTolerance) << row.what;
        EXPECT_NEAR(plan.exitDuration, row.exit, kTolerance) << row.what;
        EXPECT_NEAR(plan.duration, row.enter + row.drop + row.exit, kTolerance) << row.what;
    }
}

TEST(FriendGiftDeliveryMotionPlan, TheTwoExamplesAddUpTo6Point15And8Point25)
{
    EXPECT_NEAR(FriendGiftDeliveryMotion::plan(nullptr, std::nullopt, {}).duration, 6.15, kTolerance);
    const CompanionAnimationSetManifest animations =
        walker(1.2, QStringLiteral("pebble_gift_walking_A_loop"));
    EXPECT_NEAR(FriendGiftDeliveryMotion::plan(&animations, std::nullopt, {}).duration, 8.25, kTolerance);
}

TEST(FriendGiftDeliveryMotionPlan, AnOverrideStretchesTheLegsInProportion)
{
    // A walk at speed 1.584 enters in 2 s; a 0.88 s drop clip drops in 1 s.
    CompanionAnimationSetManifest animations =
        walker(3.168 / 2.0, QStringLiteral("carry"), QStringLiteral("drop"));
    const FriendGiftClipLength clip = lengths({{QStringLiteral("drop"), 0.88}});
    const FriendGiftDeliveryMotionPlan base = FriendGiftDeliveryMotion::plan(&animations, std::nullopt, clip);
    ASSERT_NEAR(base.enterDuration, 2.0, kTolerance);
    ASSERT_NEAR(base.dropDuration, 1.0, kTolerance);
    for (const double total : {6.0, 12.0}) {
        const FriendGiftDeliveryMotionPlan stretched =
            FriendGiftDeliveryMotion::plan(&animations, total, clip);
        const double k = total / base.duration;
        EXPECT_NEAR(stretched.duration, total, kTolerance);
        EXPECT_NEAR(stretched.enterDuration, base.enterDuration * k, kTolerance);
        EXPECT_NEAR(stretched.dropDuration, base.dropDuration * k, kTolerance);
        EXPECT_NEAR(stretched.exitDuration, base.exitDuration * k, kTolerance);
    }
}

TEST(FriendGiftReceiverAnimations, ABlankReceivingClipGivesNoneWithoutTheCarryingFallback)
{
    SeededRandomSource random(7);
    CompanionAnimationSetManifest animations;
    CompanionSocialAnimationManifest social;
    social.friendGiftDelivery = CompanionFriendGiftDeliveryAnimationManifest{
        .carryingAnimation = QStringLiteral("pebble_gift_walking_A_loop"),
        .receivingAnimation = QStringLiteral("  ")};
    animations.social = social;
    EXPECT_FALSE(
        FriendGiftDeliveryMotion::receiverAnimationNames(&animations, nullptr, {}, random).receiving);
    animations.social->friendGiftDelivery->receivingAnimation.reset();
    EXPECT_EQ(FriendGiftDeliveryMotion::receiverAnimationNames(&animations, nullptr, {}, random).receiving,
              QStringLiteral("pebble_gift_receiving_A"));
}

TEST(FriendGiftReceiverAnimations, TheIdleFallsBackToIdleAndTheHappyPickPrefersTheAAndBTakes)
{
    SeededRandomSource random(7);
    CompanionAnimationSetManifest animations;
    animations.idle.push_back(
        {.name = QStringLiteral("idle"), .weight = 1, .animation = QStringLiteral("Pebble_idle")});
    const QStringList scene{QStringLiteral("pebble_happy_c"), QStringLiteral("pebble_happy_a"),
                            QStringLiteral("pebble_body_happy_a"), QStringLiteral("zuva_happy_a"),
                            QStringLiteral("pebble_happy_backup_b")};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(
            FriendGiftDeliveryMotion::happyCelebrationAnimationName(&animations, nullptr, scene, random),
            QStringLiteral("pebble_happy_a"));
    EXPECT_EQ(FriendGiftDeliveryMotion::receiverAnimationNames(nullptr, nullptr, {}, random).idle,
              QStringLiteral("idle"));
}

TEST(FriendGiftReceiverAnimations, TheReceivingClipGetsItsAllowanceAndAnUnknownOneIsZero)
{
    const FriendGiftClipLength clip = lengths({{QStringLiteral("receive"), 1.0}});
    EXPECT_NEAR(FriendGiftDeliveryMotion::receivingDuration(QStringLiteral("receive"), clip), 1.12,
                kTolerance);
    EXPECT_EQ(FriendGiftDeliveryMotion::receivingDuration(QStringLiteral("other"), clip), 0);
    EXPECT_EQ(FriendGiftDeliveryMotion::receivingDuration(std::nullopt, clip), 0);
    EXPECT_NEAR(FriendGiftDeliveryMotion::celebrationDuration(QStringLiteral("receive"), clip), 1.0,
                kTolerance);
}

} // namespace
} // namespace plumora::testing
