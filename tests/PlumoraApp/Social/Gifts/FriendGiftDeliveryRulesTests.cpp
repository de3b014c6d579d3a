#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryRules.h"
#include "TestSupport/QtPrinters.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;

const QDateTime kEarlier = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
const QDateTime kNow = kEarlier.addSecs(30);

// Every reason at once gives the first; clearing each in turn gives the next, down to none.
TEST(FriendGiftDeferral, TheReasonsComeInTheirOrder)
{
    const std::pair<const char*, std::function<void(FriendGiftDeferralFacts&)>> order[] = {
        {"unauthenticated", [](auto& f) { f.authenticated = true; }},
        {"notch", [](auto& f) { f.companionInNotch = false; }},
        {"placement-transition", [](auto& f) { f.placementTransition = false; }},
        {"overlay-hidden", [](auto& f) { f.overlayShouldBeVisible = true; }},
        {"screensaver", [](auto& f) { f.screensaverActive = false; }},
        {"camera-capture", [](auto& f) { f.cameraCapturePresented = false; }},
        {"camera-review", [](auto& f) { f.cameraReviewPresent = false; }},
        {"camera-recording", [](auto& f) { f.cameraRecordingPresent = false; }},
        {"activity-wind-down", [](auto& f) { f.windDownReason.reset(); }},
        {"meeting", [](auto& f) { f.inMeeting = false; }},
    };
    FriendGiftDeferralFacts facts{.authenticated = false,
                                  .companionInNotch = true,
                                  .placementTransition = true,
                                  .overlayShouldBeVisible = false,
                                  .screensaverActive = true,
                                  .cameraCapturePresented = true,
                                  .cameraReviewPresent = true,
                                  .cameraRecordingPresent = true,
                                  .windDownReason = QStringLiteral("activity-wind-down"),
                                  .inMeeting = true};
    for (const auto& [reason, clear] : order) {
        EXPECT_EQ(FriendGiftDeliveryRules::deferralReason(facts), QString::fromLatin1(reason));
        clear(facts);
    }
    EXPECT_EQ(FriendGiftDeliveryRules::deferralReason(facts), std::nullopt);
    EXPECT_EQ(FriendGiftDeliveryRules::deferralReason({}), std::nullopt) << "the defaults let it go";
}

TEST(FriendGiftSendChecks, APressMeetsTheChecksInTheirOrder)
{
    const FriendGiftSendFacts open;
    const struct
    {
        const char* name;
        std::function<void(FriendGiftSendFacts&)> edit;
        FriendGiftSendStep step;
    } rows[] = {
        {"a real friend is sent to the backend", [](auto&) {}, FriendGiftSendStep::send},
        {"a sample friend is answered here", [](auto& f) { f.hostedFriendship = false; },
         FriendGiftSendStep::sampleFriend},
        {"a guest meets the sign-in gate before anything else",
         [](auto& f) {
             f.companionFeaturesUnlocked = false;
             f.friendListed = false;
             f.friendPending = true;
             f.sendInFlight = true;
             f.cooldownRemaining = 60;
         },
         FriendGiftSendStep::signInGate},
        {"a friend no longer listed", [](auto& f) { f.friendListed = false; },
         FriendGiftSendStep::unknownFriend},
        {"a pending friend before a send in flight",
         [](auto& f) {
             f.friendPending = true;
             f.sendInFlight = true;
         },
         FriendGiftSendStep::pending},
        {"a send in flight before the cooldown",
         [](auto& f) {
             f.sendInFlight = true;
             f.cooldownRemaining = 60;
         },
         FriendGiftSendStep::inFlight},
        {"a cooldown with time left", [](auto& f) { f.cooldownRemaining = 0.001; },
         FriendGiftSendStep::coolingDown},
        {"a cooldown at exactly 0 has ended", [](auto& f) { f.cooldownRemaining = 0; },
         FriendGiftSendStep::send},
        {"a sample friend still waits out its cooldown",
         [](auto& f) {
             f.hostedFriendship = false;
             f.cooldownRemaining = 5;
         },
         FriendGiftSendStep::coolingDown},
    };
    for (const auto& row : rows) {
        FriendGiftSendFacts facts = open;
        row.edit(facts);
        EXPECT_EQ(FriendGiftDeliveryRules::sendStep(facts), row.step) << row.name;
    }
}

// The gift shown, as the backend last listed it.
struct ShownGift
{
    Phase phase = Phase::notification;
    bool acceptPending = false;
    bool acceptedBefore = false;
    bool revealedBefore = false;
};

// The fresh list's record of the same gift, or its absence.
struct ListedGift
{
    bool listed = true;
    bool accepted = false;
    bool granted = false;
};

struct ReconcileRow
{
    const char* name;
    ShownGift shown;
    ListedGift listed;
    // None: taken off the desktop.
    std::optional<Phase> phase;
    bool phaseRestarted = false;
    bool startCourier = false;
    bool keepInQueue = false;
};

class FriendGiftReconcile : public ::testing::TestWithParam<ReconcileRow>
{
};

TEST_P(FriendGiftReconcile, FollowsTheFreshList)
{
    const ReconcileRow& row = GetParam();
    PlumoraFriendGiftDeliveryState shown;
    shown.gift.id = QUuid::createUuid();
    shown.gift.senderDisplayName = QStringLiteral("Maren");
    shown.phase = row.shown.phase;
    shown.phaseStartedAt = kEarlier;
    shown.acceptPending = row.shown.acceptPending;
    shown.boxOpenPending = row.shown.phase == Phase::boxReady;
    if (row.shown.acceptedBefore)
        shown.gift.acceptedAt = kEarlier;
    if (row.shown.revealedBefore)
        shown.gift.revealedAt = kEarlier;

    PlumoraFriendGift other;
    other.id = QUuid::createUuid();
    std::vector<PlumoraFriendGift> queue{other};
    if (row.listed.listed) {
        PlumoraFriendGift fresh = shown.gift;
        fresh.senderDisplayName = QStringLiteral("Maren (renamed)");
        if (row.listed.accepted)
            fresh.acceptedAt = kEarlier;
        if (row.listed.granted)
            fresh.inventoryGrantedAt = kEarlier;
        queue.push_back(fresh);
    }

    const FriendGiftSnapshotOutcome outcome = FriendGiftDeliveryRules::reconcile(shown, queue, kNow);
    ASSERT_EQ(outcome.shown.has_value(), row.phase.has_value());
    EXPECT_EQ(outcome.startCourier, row.startCourier);
    EXPECT_EQ(outcome.keepInQueue, row.keepInQueue);
    if (!outcome.shown)
        return;
    EXPECT_EQ(outcome.shown->phase, *row.phase);
    EXPECT_EQ(outcome.shown->phaseStartedAt, row.phaseRestarted ? kNow : kEarlier);
    EXPECT_EQ(outcome.shown->gift.senderDisplayName,
              row.listed.listed ? QStringLiteral("Maren (renamed)") : QStringLiteral("Maren"))
        << "a listed gift takes the list's record";
    if (*row.phase == Phase::revealing && row.phaseRestarted) {
        EXPECT_FALSE(outcome.shown->acceptPending);
        EXPECT_FALSE(outcome.shown->boxOpenPending);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FriendGiftReconcile,
    ::testing::Values(
        ReconcileRow{"grantedOnItsCardGoesToTheReveal",
                     {Phase::notification, true},
                     {true, true, true},
                     Phase::revealing,
                     true},
        ReconcileRow{"grantedWhileDeliveringGoesToTheReveal",
                     {Phase::delivering},
                     {true, true, true},
                     Phase::revealing,
                     true},
        ReconcileRow{"grantedWhileTheBoxWaitsGoesToTheReveal",
                     {Phase::boxReady},
                     {true, true, true},
                     Phase::revealing,
                     true},
        ReconcileRow{
            "grantedWhileRevealingStaysWhereItIs", {Phase::revealing}, {true, true, true}, Phase::revealing},
        ReconcileRow{"grantedWhileCompletingStaysWhereItIs",
                     {Phase::completing},
                     {true, true, true},
                     Phase::completing},
        ReconcileRow{"acceptedElsewhereLeavesItsCard",
                     {Phase::notification},
                     {true, true, false},
                     Phase::delivering,
                     true,
                     true},
        ReconcileRow{"acceptedWhileThisMachineAcceptsWaitsForItsOwnAnswer",
                     {Phase::notification, true},
                     {true, true, false},
                     Phase::notification},
        ReconcileRow{"nothingNewKeepsThePhase",
                     {Phase::delivering, false, true},
                     {true, true, false},
                     Phase::delivering},
        ReconcileRow{"unlistedOnItsCardGoes", {Phase::notification}, {false}, std::nullopt},
        ReconcileRow{"unlistedDeliveringUnacceptedGoes", {Phase::delivering}, {false}, std::nullopt},
        ReconcileRow{"unlistedDeliveringAcceptedStays",
                     {Phase::delivering, false, true},
                     {false},
                     Phase::delivering,
                     false,
                     false,
                     true},
        ReconcileRow{"unlistedBoxStays", {Phase::boxReady}, {false}, Phase::boxReady, false, false, true},
        ReconcileRow{
            "unlistedRevealStays", {Phase::revealing}, {false}, Phase::revealing, false, false, true},
        ReconcileRow{
            "unlistedCompletionStays", {Phase::completing}, {false}, Phase::completing, false, false, true},
        ReconcileRow{
            "unlistedAndRevealedGoes", {Phase::revealing, false, true, true}, {false}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
