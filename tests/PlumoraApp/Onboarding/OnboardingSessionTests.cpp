#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

const QString kCompleted = QString::fromLatin1(OnboardingSession::completedByUserKeyKey);
const QString kLastCompanion = QString::fromLatin1(OnboardingSession::lastCompanionIDByUserKeyKey);
const QString kIntroCompanion = QString::fromLatin1(OnboardingSession::preAuthCompletedIntroCompanionIDKey);
const QString kSignInFirst = QString::fromLatin1(OnboardingSession::signInFirstCompanionIDKey);

// A session over in-memory defaults, a user state whose key the test sets, and a scene whose
// packs it fills.
class OnboardingSessionTest : public ::testing::Test
{
protected:
    std::unique_ptr<OnboardingSession> makeSession()
    {
        return std::make_unique<OnboardingSession>(OnboardingSession::Parts{
            .defaults = *defaults, .userState = userState, .access = access, .scene = scene});
    }
    void signIn(const QString& key) { userState.setStateUserKey(key); }

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel userState{{.clock = clock, .defaults = *defaults, .initialStateUserKey = std::nullopt}};
    AccessModel access{PlumoraUserProfile::guest(), false, clock.now()};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
};

TEST_F(OnboardingSessionTest, AFirstLaunchStartsEmptyAtRest)
{
    const auto session = makeSession();
    EXPECT_TRUE(session->completedByUserKey().empty());
    EXPECT_TRUE(session->lastCompanionByUserKey().empty());
    EXPECT_EQ(session->presentation(), PlumoraOnboardingPresentation{});
    EXPECT_EQ(session->phaseText(), QStringLiteral("idle"));
    EXPECT_EQ(session->cloudPerchLift(), 430.0);
    EXPECT_EQ(session->arrivalCompanionOpacity(), 1.0);
    EXPECT_EQ(session->preAuthIntroStage(), PreAuthOnboardingIntroStage::inactive);
    EXPECT_EQ(session->realtimeVoicePromptDebugSummary(), QStringLiteral("voice prompt: not started"));
    EXPECT_EQ(session->generation, 0u);
}

TEST_F(OnboardingSessionTest, ObserversHearOnlyOfRealChanges)
{
    const auto session = makeSession();
    QSignalSpy opacity(session.get(), &OnboardingSession::cloudOpacityChanged);
    session->setCloudOpacity(0.0);
    EXPECT_EQ(opacity.count(), 0) << "the same opacity";
    session->setCloudOpacity(std::nan(""));
    session->setCloudOpacity(std::nan(""));
    EXPECT_EQ(opacity.count(), 2) << "a NaN always differs";

    QSignalSpy fell(session.get(), &OnboardingSession::heroCloudFellAtChanged);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    session->setHeroCloudFellAt(at);
    session->setHeroCloudFellAt(at);
    EXPECT_EQ(fell.count(), 1);
    session->setHeroCloudFellAt(std::nullopt);
    EXPECT_EQ(fell.count(), 2);

    QSignalSpy line(session.get(), &OnboardingSession::presentationChanged);
    const PlumoraOnboardingPresentation tour{.phase = PlumoraOnboardingPhase::radialTour, .title = "Tour"};
    session->setPresentation(tour);
    session->setPresentation(tour);
    EXPECT_EQ(line.count(), 1);
    PlumoraOnboardingPresentation asked = tour;
    asked.instruction = QString();
    session->setPresentation(asked);
    EXPECT_EQ(line.count(), 2) << "an empty instruction differs from none";

    QSignalSpy highlight(session.get(), &OnboardingSession::highlightTargetChanged);
    session->setHighlightTarget(std::nullopt);
    session->setHighlightTarget(PlumoraOnboardingHighlightTarget::radialChat);
    session->setHighlightTarget(PlumoraOnboardingHighlightTarget::radialChat);
    EXPECT_EQ(highlight.count(), 1);
}

TEST_F(OnboardingSessionTest, AGuestsCompletionChangesNothing)
{
    const auto session = makeSession();
    const PlumoraOnboardingPresentation handoff{.phase = PlumoraOnboardingPhase::chatHandoff,
                                                .title = "Say hi"};
    session->setPresentation(handoff);
    defaults->setString(kIntroCompanion, QStringLiteral("fennick"));
    session->markCompanionOnboardingComplete(QStringLiteral("fennick"));
    session->clearCompanionOnboardingCompletion();
    EXPECT_TRUE(session->completedByUserKey().empty());
    EXPECT_EQ(session->presentation(), handoff);
    EXPECT_FALSE(defaults->contains(kCompleted));
    EXPECT_EQ(defaults->string(kIntroCompanion), QStringLiteral("fennick"));
}

TEST_F(OnboardingSessionTest, CompletionIsKeptPerUserAndReadBackByTheNextLaunch)
{
    const auto session = makeSession();
    signIn(QStringLiteral("user-b"));
    session->markCompanionOnboardingComplete(QStringLiteral("wuzzle"));
    signIn(QStringLiteral("user-a"));
    defaults->setString(kIntroCompanion, QStringLiteral("fennick"));
    session->setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff, .title = "Say hi"});
    ++session->generation;

    session->markCompanionOnboardingComplete(QStringLiteral("fennick"));
    EXPECT_EQ(session->presentation(), PlumoraOnboardingPresentation{}) << "back to the empty line";
    EXPECT_EQ(session->generation, 1u) << "a running run is left alone";
    EXPECT_FALSE(defaults->contains(kIntroCompanion));
    EXPECT_TRUE(session->currentUserCompleted());
    EXPECT_EQ(session->onboardingStatusSummary(), QStringLiteral("Completed"));

    session->clearCompanionOnboardingCompletion();
    EXPECT_FALSE(session->currentUserCompleted());
    EXPECT_EQ(session->onboardingStatusSummary(), QStringLiteral("Ready"));

    const auto nextLaunch = makeSession();
    const OnboardingSession::CompletedByUserKey completed{{QStringLiteral("user-a"), false},
                                                          {QStringLiteral("user-b"), true}};
    EXPECT_EQ(nextLaunch->completedByUserKey(), completed) << "a cleared entry stays, false";
    const OnboardingSession::LastCompanionByUserKey last{
        {QStringLiteral("user-b"), QStringLiteral("wuzzle")}};
    EXPECT_EQ(nextLaunch->lastCompanionByUserKey(), last);
    EXPECT_EQ(defaults->json(kCompleted), Json::parse(R"({"user-a": false, "user-b": true})"))
        << "stored as a JSON object, keys unchanged";
}

// Who finished onboarding on another machine has it on their account; this machine's own record,
// once it has one (a Redo Onboarding's forgetting included), says more.
TEST_F(OnboardingSessionTest, TheAccountsRecordCountsWhereThisMachineHasNone)
{
    struct Row
    {
        const char* name;
        bool onAccount;
        std::optional<bool> onThisMachine;
        bool completed;
    };
    const Row rows[] = {
        {"finished on another machine", true, std::nullopt, true},
        {"finished here", false, true, true},
        {"asked here to do it again", true, false, false},
        {"never finished", false, std::nullopt, false},
    };
    for (const Row& row : rows) {
        defaults->remove(kCompleted);
        if (row.onThisMachine)
            defaults->setJson(kCompleted, Json{{"user-a", *row.onThisMachine}});
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-a");
        profile.onboardingCompleted = row.onAccount;
        access.setUserProfile(profile);
        signIn(QStringLiteral("user-a"));
        EXPECT_EQ(makeSession()->currentUserCompleted(), row.completed) << row.name;
    }
}

// Reaching the hand-off finishes the tour, but the conversation it asks for is still the
// onboarding's.
TEST_F(OnboardingSessionTest, TheHandOffKeepsTheOnboardingPromptOnceTheTourCountsAsFinished)
{
    const auto session = makeSession();
    signIn(QStringLiteral("user-a"));
    const PlumoraOnboardingPresentation handoff{.phase = PlumoraOnboardingPhase::chatHandoff,
                                                .title = "Say hi"};
    session->setPresentation(handoff);
    session->recordCompanionOnboardingFinished(QStringLiteral("fennick"));
    EXPECT_TRUE(session->currentUserCompleted());
    EXPECT_EQ(session->presentation(), handoff) << "the hand-off stays on screen";
    EXPECT_TRUE(session->shouldUseOnboardingVoicePrompt());
    session->setPresentation({});
    EXPECT_FALSE(session->shouldUseOnboardingVoicePrompt());
}

TEST_F(OnboardingSessionTest, OneMistypedEntryLosesOnlyItself)
{
    defaults->setJson(kCompleted, Json::parse(R"({"user-a": true, "user-b": "yes", "user-c": false})"));
    defaults->setJson(kLastCompanion, Json::parse(R"({"user-a": "fennick", "user-b": 7})"));
    const auto session = makeSession();
    const OnboardingSession::CompletedByUserKey completed{{QStringLiteral("user-a"), true},
                                                          {QStringLiteral("user-c"), false}};
    EXPECT_EQ(session->completedByUserKey(), completed);
    const OnboardingSession::LastCompanionByUserKey last{
        {QStringLiteral("user-a"), QStringLiteral("fennick")}};
    EXPECT_EQ(session->lastCompanionByUserKey(), last);

    signIn(QStringLiteral("user-c"));
    session->markCompanionOnboardingComplete(QStringLiteral("drimble"));
    EXPECT_EQ(defaults->json(kCompleted + QStringLiteral(".unreadable")),
              Json::parse(R"({"user-a": true, "user-b": "yes", "user-c": false})"))
        << "the unreadable map is kept aside before the first write over it";
    EXPECT_EQ(defaults->json(kCompleted), Json::parse(R"({"user-a": true, "user-c": true})"));
}

TEST_F(OnboardingSessionTest, AStoredValueOfAnotherKindReadsAsNoCompletion)
{
    defaults->setString(kCompleted, QStringLiteral("not a map"));
    EXPECT_TRUE(makeSession()->completedByUserKey().empty());
}

TEST_F(OnboardingSessionTest, TheInstallationWideValuesGoStraightThroughTheDefaults)
{
    const auto session = makeSession();
    EXPECT_EQ(session->persistedSignInFirstCompanionID(), std::nullopt);
    session->setPersistedSignInFirstCompanionID(QStringLiteral("fennick"));
    EXPECT_EQ(defaults->string(kSignInFirst), QStringLiteral("fennick"));
    session->setPersistedSignInFirstCompanionID(std::nullopt);
    EXPECT_FALSE(defaults->contains(kSignInFirst));
    EXPECT_EQ(session->persistedSignInFirstCompanionID(), std::nullopt);
    session->setPersistedPreAuthCompletedIntroCompanionID(QStringLiteral("wuzzle"));
    EXPECT_EQ(makeSession()->persistedPreAuthCompletedIntroCompanionID(), QStringLiteral("wuzzle"));
}

TEST_F(OnboardingSessionTest, APackIsLookedForAmongThePacksBeforeTheRoster)
{
    scene.setPacks({playbackPack()});
    scene.setCompanionRoster({playbackPack(), pebblePack()});
    const auto session = makeSession();
    EXPECT_EQ(session->packForOnboarding(playbackPack().id()), &scene.packs().front());
    EXPECT_EQ(session->packForOnboarding(pebblePack().id()), &scene.companionRoster().back());
    EXPECT_EQ(session->packForOnboarding(QString()), nullptr);
    EXPECT_EQ(session->packForOnboarding(QStringLiteral("unknown")), nullptr);
}

TEST_F(OnboardingSessionTest, TheStatusTextsFollowUserAndPhase)
{
    const auto session = makeSession();
    EXPECT_EQ(session->onboardingStatusSummary(), QStringLiteral("Sign in to test"));
    EXPECT_EQ(session->onboardingDebugStateSummary(), QStringLiteral("userKey: none (not signed in)"));
    signIn(QStringLiteral("user-a"));
    EXPECT_EQ(session->onboardingDebugStateSummary(),
              QStringLiteral("completed: false\nphase: inactive\nvoice prompt: not started"));
    session->setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff, .title = "Say hi"});
    EXPECT_EQ(session->onboardingStatusSummary(), QStringLiteral("Say hi")) << "parked in the hand-off";
    session->setPresentation({.phase = PlumoraOnboardingPhase::skipped, .title = "Onboarding skipped"});
    EXPECT_EQ(session->onboardingStatusSummary(), QStringLiteral("Ready")) << "skipped is not running";

    EXPECT_FALSE(session->postAuthOnboardingContinuationActiveForCurrentUser());
    session->postAuthContinuationStartedUserKey = QStringLiteral("user-a");
    EXPECT_TRUE(session->postAuthOnboardingContinuationActiveForCurrentUser());
    signIn(QStringLiteral("user-b"));
    EXPECT_FALSE(session->postAuthOnboardingContinuationActiveForCurrentUser());
}

struct SwitchValue
{
    const char* name;
    std::optional<QString> value;
    std::optional<bool> parsed;
};

TEST(OnboardingSwitch, AcceptsEightWordsInAnyCaseAndSurroundingWhitespace)
{
    const SwitchValue rows[] = {
        {"yes in capitals with blanks", QStringLiteral(" YES\n"), true},
        {"capital On", QStringLiteral("On"), true},
        {"one", QStringLiteral("1"), true},
        {"off in spaces", QStringLiteral("  off  "), false},
        {"zero", QStringLiteral("0"), false},
        {"two", QStringLiteral("2"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"missing", std::nullopt, std::nullopt},
        {"another word", QStringLiteral("enabled"), std::nullopt},
    };
    for (const SwitchValue& row : rows)
        EXPECT_EQ(OnboardingSession::parseOnboardingBool(row.value), row.parsed) << row.name;
}

} // namespace
} // namespace plumora::testing
