#include "EmojiTestPacks.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveRules.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace plumora::testing {
namespace {

namespace Rules = FriendEmojiReceiveRules;
using Style = PlumoraFriendEmojiReceivePresentationStyle;
using Facts = Rules::BlockerFacts;

constexpr double kReceiveTimeTolerance = 1e-9;

TEST(FriendEmojiBlockers, TheFirstConditionInTheFixedOrderGivesTheReason)
{
    struct Row
    {
        const char* reason;
        bool Facts::*flag;
        bool value;
    };
    // Each row's condition, with every later one true too: the row's own word must win.
    const std::vector<Row> order = {
        {"active", &Facts::deliveryOnScreen, true},
        {"sender-motion", &Facts::sendMotionActive, true},
        {"notch", &Facts::placementIsNotch, true},
        {"placement-transition", &Facts::placementTransitionRunning, true},
        {"overlay-hidden", &Facts::overlayShouldBeVisible, false},
        {"screensaver", &Facts::screensaverActive, true},
        {"companion-selector", &Facts::companionSelectorPresented, true},
        {"companion-selector", &Facts::companionSelectorOverlayPromoted, true},
        {"gift-delivery", &Facts::giftDeliveryPresented, true},
        {"camera-capture", &Facts::cameraCapturePresented, true},
        {"camera-review", &Facts::cameraReviewPresent, true},
        {"camera-recording", &Facts::cameraRecordingPresent, true},
        {"desktop-dragging", &Facts::desktopDragging, true},
        {"desktop-airborne", &Facts::desktopAirborne, true},
    };
    for (std::size_t first = 0; first < order.size(); ++first) {
        Facts facts;
        for (std::size_t later = first; later < order.size(); ++later)
            facts.*order[later].flag = order[later].value;
        EXPECT_EQ(Rules::blockerReason(facts, true), QString::fromLatin1(order[first].reason)) << first;
    }
    EXPECT_FALSE(Rules::blockerReason(Facts{}, true));
    Facts onScreen;
    onScreen.deliveryOnScreen = true;
    EXPECT_FALSE(Rules::blockerReason(onScreen, false)) << "the late cancel leaves the delivery itself out";
}

TEST(FriendEmojiBlockers, OnlyActiveAndSenderMotionDefer)
{
    EXPECT_FALSE(Rules::isHardBlocker("active"));
    EXPECT_FALSE(Rules::isHardBlocker("sender-motion"));
    for (const char* hard : {"notch", "placement-transition", "overlay-hidden", "screensaver",
                             "companion-selector", "gift-delivery", "camera-capture", "camera-review",
                             "camera-recording", "desktop-dragging", "desktop-airborne"})
        EXPECT_TRUE(Rules::isHardBlocker(QString::fromLatin1(hard))) << hard;
}

// The companion's own hop while a friend's emoji shows left the friend's companion gone mid-visit.
TEST(FriendEmojiBlockers, AnEmojiOnScreenStaysWhileTheFigureIsOffTheFloorOnly)
{
    EXPECT_FALSE(Rules::withdrawsShownDelivery("desktop-airborne"));
    for (const char* busy : {"sender-motion", "notch", "placement-transition", "overlay-hidden",
                             "screensaver", "companion-selector", "gift-delivery", "camera-capture",
                             "camera-review", "camera-recording", "desktop-dragging"})
        EXPECT_TRUE(Rules::withdrawsShownDelivery(QString::fromLatin1(busy))) << busy;
    // A throw is a drag first: the drag's word comes before the flight's.
    Facts thrown;
    thrown.desktopDragging = true;
    thrown.desktopAirborne = true;
    EXPECT_TRUE(Rules::withdrawsShownDelivery(*Rules::blockerReason(thrown, false)));
}

TEST(FriendEmojiStyles, FamiliesAndPacksGetTheirRowsOthersNone)
{
    const std::map<QString, std::optional<Style>> rows = {
        {"doge", Style::dockUndersidePeek},
        {"waddlo_penguin", Style::stationaryNotch},
        {"waddlo_zubbo", Style::stationaryNotch},
        {"doru", Style::screenEdgePeek},
        {"mopwell", Style::screenEdgePeek},
        {"mochi", Style::screenEdgePeek},
        {"pebble", Style::screenEdgePeek},
        {"vavad", Style::stationaryDock},
        {"tibbo", Style::stationaryDock},
        {"marlo", Style::stationaryDock},
        {"zuva", std::nullopt},
        {"Doge", std::nullopt},
    };
    for (const auto& [pack, style] : rows)
        EXPECT_EQ(Rules::styleRow(pack), style) << pack.toStdString();
}

CompanionAnimationSetManifest presenting(const QString& clip, std::optional<double> hold = std::nullopt)
{
    CompanionAnimationSetManifest set;
    CompanionSocialAnimationManifest social;
    social.friendEmojiReceive =
        CompanionFriendEmojiReceiveAnimationManifest{.presentation = {emojiClip("fire", clip, hold)}};
    set.social = social;
    return set;
}

Rules::ClipLength lengthOf(double seconds)
{
    return [seconds](const CompanionPack&, const QString&) -> std::optional<double> { return seconds; };
}

TEST(FriendEmojiTimes, PresentingTimesFollowTheStyleFloorsAndPeekExtras)
{
    struct Row
    {
        const char* what;
        QString pack;
        std::optional<double> hold;
        double clipLength;
        Style style;
        double presenting;
    };
    const Row rows[] = {
        {"doge peeks from under the Dock: clip plus both extras", "doge", std::nullopt, 1.0,
         Style::dockUndersidePeek, 1.78},
        {"a Waddlo clip of 1.0 s is raised to the floor", "waddlo_penguin", std::nullopt, 1.0,
         Style::stationaryNotch, 1.35},
        {"a pack hold stands unchanged on the Dock", "vavad", 2.0, 9.0, Style::stationaryDock, 2.0},
        {"a pack hold gets the peek extras", "mopwell", 2.0, 9.0, Style::screenEdgePeek, 2.78},
        {"an unreadable clip takes the fallback", "doru", std::nullopt, 0.0, Style::screenEdgePeek,
         1.35 + 0.78},
        {"a courier's long clip is used whole", "zuva", std::nullopt, 3.2, Style::screenEdgeCourier, 3.2},
    };
    for (const Row& row : rows) {
        const CompanionPack pack = emojiTestPack(row.pack, presenting("show_fire", row.hold));
        const Rules::Presentation look =
            Rules::presentation(&pack, row.pack, "fire", lengthOf(row.clipLength));
        EXPECT_EQ(look.style, row.style) << row.what;
        EXPECT_NEAR(look.presentationDuration, row.presenting, kReceiveTimeTolerance) << row.what;
        const bool courier = row.style == Style::screenEdgeCourier;
        EXPECT_EQ(look.firstPhase, courier ? PlumoraFriendEmojiReceivePhase::arriving
                                           : PlumoraFriendEmojiReceivePhase::presenting)
            << row.what;
        if (!courier) {
            EXPECT_FALSE(look.travelAnimationName) << row.what;
            EXPECT_EQ(look.travelDuration, 0) << row.what;
        }
    }
}

TEST(FriendEmojiTimes, ASenderWithoutAPackOrAClipArrivesAsACourier)
{
    const Rules::Presentation missing = Rules::presentation(nullptr, "doge", "fire", lengthOf(1.0));
    EXPECT_EQ(missing.style, Style::screenEdgeCourier);
    EXPECT_NEAR(missing.travelDuration, 1.0, kReceiveTimeTolerance);
    EXPECT_NEAR(missing.presentationDuration, 1.35, kReceiveTimeTolerance);
    const CompanionPack clipless = emojiTestPack("doge");
    EXPECT_EQ(Rules::presentation(&clipless, "doge", "fire", lengthOf(1.0)).style, Style::screenEdgeCourier);
}

TEST(FriendEmojiTimes, TravelTimeIsThePacesReferenceOverTheSpeedHeldToItsBounds)
{
    struct Row
    {
        const char* what;
        bool run;
        double speed;
        double time;
    };
    const Row rows[] = {
        {"a run at speed 2.0 is lowered to 1.35", true, 2.0, 1.35},
        {"a run at speed 10 is raised to 0.82", true, 10.0, 0.82},
        {"a run at speed 3.2 lies within", true, 3.2, 3.128 / 3.2},
        {"a slow walk is lowered to 1.35", false, 0.1, 1.35},
    };
    for (const Row& row : rows) {
        CompanionAnimationSetManifest set;
        (row.run ? set.movement.run : set.movement.walk).push_back(movementVariant("go", row.speed));
        const CompanionPack pack = emojiTestPack("zuva", set);
        const auto [clip, time] = Rules::travelProfile(&pack);
        EXPECT_EQ(clip, QStringLiteral("go")) << row.what;
        EXPECT_NEAR(time, row.time, kReceiveTimeTolerance) << row.what;
    }
    const CompanionPack still = emojiTestPack("zuva");
    EXPECT_EQ(Rules::travelProfile(&still), (std::pair<std::optional<QString>, double>{std::nullopt, 1.0}));
}

} // namespace
} // namespace plumora::testing
