#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/OnboardingTestCompanion.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/ShellHosts/RecordingOverlayHost.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

// The onboarding's doors on the production composition: what follows a sign-in, the sign-in
// prompt at start-up, and the menu's, the settings' and the companion switch's calls into it.
// Signed in as user-1 with the default pack on the desktop.
class OnboardingDoors : public CompanionSpeechOnTheModel
{
public:
    // The cases of the tables below arrange through these.
    OnboardingSession& session() { return *model->onboardingParts().session; }
    OnboardingLifecycle& lifecycle() { return *model->onboardingParts().lifecycle; }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    AccessModel& access() { return *model->stateParts().access; }
    MenuRoutingModel& menu() { return *model->menuParts().menu; }
    QString name() const { return model->companionParts().companionScene->selectedPack()->displayName(); }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    ProfileAuthController& profileAuth() { return *model->accountParts().account->profileAuth(); }

    void signInAs(const QString& id)
    {
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = id;
        access().setUserProfile(profile);
        access().setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }
    void becomeGuest()
    {
        access().setUserProfile(PlumoraUserProfile{});
        access().setAppAccessState(AccessModel::resolveAppAccessState(PlumoraUserProfile{}, false));
    }
    bool continueAfterSignIn()
    {
        return lifecycle().maybeStartPostAuthOnboardingContinuationAfterAuthentication();
    }
};

struct ContinuationCase
{
    const char* name;
    std::function<void(OnboardingDoors&, OnboardingSession&, const QString& pack)> arrange;
    bool starts;
};

class ContinuationGuards : public OnboardingDoors, public ::testing::WithParamInterface<ContinuationCase>
{
};

TEST_P(ContinuationGuards, StartOnlyForWhoMetTheCompanionBeforeSigningIn)
{
    GetParam().arrange(*this, session(), packID());
    const std::uint64_t before = session().generation;
    EXPECT_EQ(continueAfterSignIn(), GetParam().starts);
    EXPECT_EQ(session().generation, before + (GetParam().starts ? 1 : 0));
    if (GetParam().starts) {
        EXPECT_TRUE(session().postAuthOnboardingContinuationActiveForCurrentUser());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContinuationGuards,
    ::testing::Values(ContinuationCase{"nothing met before the sign in", [](auto&, auto&, auto&) {}, false},
                      ContinuationCase{"the intro played in this launch",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.preAuthCompletedIntroCompanionID = pack;
                                       },
                                       true},
                      ContinuationCase{"the intro played in an earlier launch",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.setPersistedPreAuthCompletedIntroCompanionID(pack);
                                       },
                                       true},
                      ContinuationCase{"a companion picked, onboarding not finished",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.preAuthSelectedCompanionID = pack;
                                       },
                                       true},
                      ContinuationCase{"a companion picked by who finished onboarding before",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.preAuthSelectedCompanionID = pack;
                                           s.markCompanionOnboardingComplete(pack);
                                       },
                                       false},
                      ContinuationCase{"the intro record outweighs a finished onboarding",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.markCompanionOnboardingComplete(pack);
                                           s.setPersistedPreAuthCompletedIntroCompanionID(pack);
                                       },
                                       true},
                      ContinuationCase{"an unknown companion",
                                       [](auto&, OnboardingSession& s, const QString&) {
                                           s.preAuthCompletedIntroCompanionID = QStringLiteral("nobody");
                                       },
                                       false},
                      ContinuationCase{"the picker still up",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.preAuthCompletedIntroCompanionID = pack;
                                           s.setPreAuthCompanionSelectionActive(true);
                                       },
                                       false},
                      ContinuationCase{"the intro still playing",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.preAuthCompletedIntroCompanionID = pack;
                                           s.setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
                                       },
                                       false},
                      ContinuationCase{"a guest",
                                       [](OnboardingDoors& t, OnboardingSession& s, const QString& pack) {
                                           s.preAuthCompletedIntroCompanionID = pack;
                                           t.becomeGuest();
                                       },
                                       false},
                      ContinuationCase{"already started for this user",
                                       [](auto&, OnboardingSession& s, const QString& pack) {
                                           s.preAuthCompletedIntroCompanionID = pack;
                                           s.postAuthContinuationStartedUserKey = QStringLiteral("user-1");
                                       },
                                       false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), ',', '_');
        return name;
    });

TEST_F(OnboardingDoors, TheContinuationSpeaksTheIntroLinesAndParksOnTheVoiceHint)
{
    session().clearCompanionOnboardingCompletion();
    session().setPersistedPreAuthCompletedIntroCompanionID(packID());
    session().preAuthCompletedIntroCompanionID = packID();
    session().seededChatPrompt = QStringLiteral("where are you from?");
    QStringList titles;
    QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(),
                     [&] { titles << session().presentation().title; });
    QStringList statuses;
    QObject::connect(model->settingsParts().status.get(), &AppStatusModel::statusMessageChanged, &session(),
                     [&] { statuses << status(); });
    ASSERT_TRUE(continueAfterSignIn());
    EXPECT_EQ(titles.value(0), QStringLiteral("Preparing ") + name());
    EXPECT_TRUE(statuses.contains(name() + QStringLiteral(" is ready to talk")))
        << statuses.join('|').toStdString();
    EXPECT_EQ(session().persistedPreAuthCompletedIntroCompanionID(), std::nullopt)
        << "the stored intro record is used up";
    EXPECT_EQ(session().preAuthCompletedIntroCompanionID, std::nullopt);
    EXPECT_EQ(session().seededChatPrompt, std::nullopt);
    for (int step = 0; step < 400 && session().task; ++step)
        advanceSeconds(0.1);
    EXPECT_TRUE(titles.contains(name())) << "the intro lines are the companion's";
    EXPECT_FALSE(session().task) << "parked: no run is left";
    EXPECT_EQ(session().presentation().instruction,
              QStringLiteral("Press Ctrl + Alt once so ") + name() + QStringLiteral(" can hear you"));
    EXPECT_TRUE(session().isParkedAwaitingVoiceHotkey());
    EXPECT_TRUE(session().currentUserCompleted())
        << "the tour reached its hand-off: whatever the person does next, it is done";
    EXPECT_TRUE(lifecycle().postAuthOnboardingContinuationActiveForCurrentUser());

    // Once per user in a launch; another user may have theirs.
    session().preAuthCompletedIntroCompanionID = packID();
    EXPECT_FALSE(continueAfterSignIn());
    signInAs(QStringLiteral("user-2"));
    EXPECT_FALSE(lifecycle().postAuthOnboardingContinuationActiveForCurrentUser());
    EXPECT_TRUE(continueAfterSignIn());
}

TEST_F(OnboardingDoors, TheContinuationPointsAtTheCompanionOnceItStandsReady)
{
    session().preAuthCompletedIntroCompanionID = packID();
    std::optional<QString> titleWhenPointed;
    QObject::connect(&session(), &OnboardingSession::highlightTargetChanged, &session(), [&] {
        if (!titleWhenPointed &&
            session().highlightTarget() == PlumoraOnboardingHighlightTarget::desktopCompanion)
            titleWhenPointed = session().presentation().title;
    });
    ASSERT_TRUE(continueAfterSignIn());
    advanceSeconds(0.5);
    EXPECT_EQ(titleWhenPointed, QStringLiteral("Preparing ") + name())
        << "the companion is pointed at before its first line, while it is brought to the chat";
}

TEST_F(OnboardingDoors, AnotherUserSignedInDuringTheIntroLinesEndsTheContinuationAfterTheLine)
{
    // Mochi's scene has none of the intro's poses: it says the lines one by one.
    ASSERT_TRUE(selectOnboardingTestCompanion(*model, QStringLiteral("mochi")));
    session().preAuthCompletedIntroCompanionID = packID();
    QStringList bodies;
    QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(),
                     [&] { bodies << session().presentation().body; });
    ASSERT_TRUE(continueAfterSignIn());
    const QString firstLine = QStringLiteral("oh, hi! i'm ") + name() + QStringLiteral(". nice to meet you");
    for (int step = 0; step < 300 && !bodies.contains(firstLine); ++step)
        advanceSeconds(0.1);
    ASSERT_TRUE(bodies.contains(firstLine)) << bodies.join('|').toStdString();

    // Someone else is signed in while the first line shows, without a sign-out that would cancel.
    signInAs(QStringLiteral("user-2"));
    advanceSeconds(40);
    EXPECT_EQ(bodies.filter(QStringLiteral("our little corner")).size(), 0)
        << "the second line was said to the next user: " << bodies.join('|').toStdString();
    EXPECT_EQ(session().presentation().instruction, std::nullopt) << "no voice hint for the next user";
    EXPECT_FALSE(session().isParkedAwaitingVoiceHotkey());
}

TEST_F(OnboardingDoors, AnOnboardingThatStartsForACompanionPlacesTheOverlayForItFirst)
{
    RecordingOverlayHost overlay;
    std::optional<OverlayHostRelay::Joined> overlayJoined(std::in_place, overlayRelay, overlay);
    session().preAuthCompletedIntroCompanionID = packID();
    ASSERT_TRUE(continueAfterSignIn());
    EXPECT_EQ(overlay.rebuilds, 1) << "after the sign-in";

    // A confirmed choice of a signed-in newcomer starts the whole onboarding with that pack.
    session().clearCompanionOnboardingCompletion();
    const CompanionPack pack = *scene().selectedPack();
    lifecycle().selectCompanionForInitialOnboarding(pack);
    EXPECT_EQ(overlay.rebuilds, 2) << "a choice in the card";
    EXPECT_EQ(session().presentation().title, QStringLiteral("Preparing ") + name());
    lifecycle().cancelCompanionOnboarding(false);
    overlayJoined.reset();
}

TEST_F(OnboardingDoors, AContinuationWhoseCompanionNeverStandsTimesOut)
{
    session().preAuthCompletedIntroCompanionID = packID();
    scene().setCompanionSceneLoadPending(true);
    ASSERT_TRUE(continueAfterSignIn());
    EXPECT_TRUE(continueAfterSignIn() == false) << "a run exists: nothing starts over it";
    advanceSeconds(12.3);
    EXPECT_EQ(session().presentation().title, name() + QStringLiteral(" setup timed out"));
    EXPECT_EQ(status(), name() + QStringLiteral(" onboarding setup timed out"));
    EXPECT_FALSE(session().task);
}

TEST_F(OnboardingDoors, AnotherUserSignedInDuringTheWaitEndsTheContinuationSilently)
{
    session().preAuthCompletedIntroCompanionID = packID();
    scene().setCompanionSceneLoadPending(true);
    ASSERT_TRUE(continueAfterSignIn());
    advanceSeconds(1);
    signInAs(QStringLiteral("user-2"));
    scene().setCompanionSceneLoadPending(false);
    advanceSeconds(0.2);
    EXPECT_EQ(session().presentation().title, QStringLiteral("Preparing ") + name())
        << "the run left the screen to whoever comes next";
    EXPECT_EQ(session().preAuthCompletedIntroCompanionID, packID()) << "nothing of the next steps ran";
}

TEST_F(OnboardingDoors, StartUpAsksAGuestToSignInOnTheSelfOpeningPanel)
{
    becomeGuest();
    QSignalSpy shows(&lifecycle(), &OnboardingLifecycle::menuPanelShowRequested);
    lifecycle().maybePresentOnboardingSignInAfterProfileLoad();
    EXPECT_EQ(shows.count(), 0) << "the panel opens from the event loop, once the shell listens";
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.count(), 1);
    EXPECT_EQ(menu().activeMenuTab(), PlumoraMenuTab::settings) << "the sign-in form";
    EXPECT_EQ(profileAuth().mode(), PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(profileAuth().statusMessage(),
              QStringLiteral("Sign in or create an account to meet your companion."));
    EXPECT_EQ(status(), QStringLiteral("Sign in to start onboarding"));
}

struct PromptCase
{
    const char* name;
    std::function<void(OnboardingDoors&, OnboardingSession&)> arrange;
};

class NoSignInPrompt : public OnboardingDoors, public ::testing::WithParamInterface<PromptCase>
{
};

TEST_P(NoSignInPrompt, WhenSomethingElseHoldsTheFirstMinute)
{
    becomeGuest();
    GetParam().arrange(*this, session());
    QSignalSpy shows(&lifecycle(), &OnboardingLifecycle::menuPanelShowRequested);
    lifecycle().maybePresentOnboardingSignInAfterProfileLoad();
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.count(), 0);
    EXPECT_NE(status(), QStringLiteral("Sign in to start onboarding"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoSignInPrompt,
    ::testing::Values(
        PromptCase{"signedIn", [](OnboardingDoors& t, auto&) { t.signInAs(QStringLiteral("user-1")); }},
        PromptCase{"pickerUp",
                   [](auto&, OnboardingSession& s) { s.setPreAuthCompanionSelectionActive(true); }},
        PromptCase{
            "introPlaying",
            [](auto&, OnboardingSession& s) { s.setPreAuthIntroStage(PreAuthOnboardingIntroStage::waking); }},
        PromptCase{"parkedInTheHandOff",
                   [](auto&, OnboardingSession& s) {
                       s.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff});
                   }},
        PromptCase{"signedInBeforeTheEventLoopCameBack",
                   [](OnboardingDoors& t, auto&) {
                       QObject::connect(&t.lifecycle(), &OnboardingLifecycle::menuPanelShowRequested, [] {});
                       QMetaObject::invokeMethod(
                           &t.lifecycle(), [&t] { t.signInAs(QStringLiteral("user-1")); },
                           Qt::QueuedConnection);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingDoors, TheDeveloperSwitchKeepsThePromptAndTheContinuationOff)
{
    AppModelEnvironment env = environment();
    env.processEnvironment.insert(QString::fromLatin1(OnboardingLifecycle::devReplayVariable),
                                  QStringLiteral("on"));
    AppModel other(env);
    OnboardingLifecycle& otherLifecycle = *other.onboardingParts().lifecycle;
    QSignalSpy shows(&otherLifecycle, &OnboardingLifecycle::menuPanelShowRequested);
    otherLifecycle.maybePresentOnboardingSignInAfterProfileLoad();
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.count(), 0);
    other.onboardingParts().session->preAuthCompletedIntroCompanionID = packID();
    EXPECT_FALSE(otherLifecycle.maybeStartPostAuthOnboardingContinuationAfterAuthentication());
}

TEST_F(OnboardingDoors, ThePanelAndTheShellReadThePreSignInStateFromTheSession)
{
    QSignalSpy presentation(&menu(), &MenuPanelModel::onboardingPresentationChanged);
    EXPECT_FALSE(menu().preAuthCompanionSelectionActive());
    session().setPreAuthCompanionSelectionActive(true);
    EXPECT_TRUE(menu().preAuthCompanionSelectionActive());
    EXPECT_TRUE(model->lifecycle().preAuthCompanionSelectionActive())
        << "the shell opens the panel at launch";
    session().setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
    EXPECT_TRUE(menu().preAuthIntroPlaying());
    session().setPresentation({.phase = PlumoraOnboardingPhase::preparing, .title = QStringLiteral("x")});
    EXPECT_EQ(presentation.count(), 3);
}

TEST_F(OnboardingDoors, TheChooseConfirmCardGoesWithThePanelAndWithTabsAwayFromTheCompanion)
{
    menu().setMenuPresented(true);
    session().setChooseConfirmPackID(packID());
    menu().setActiveMenuTab(PlumoraMenuTab::home);
    EXPECT_EQ(session().chooseConfirmPackID(), packID()) << "home keeps it";
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    EXPECT_EQ(session().chooseConfirmPackID(), std::nullopt);
    session().setChooseConfirmPackID(packID());
    menu().setMenuPresented(false);
    EXPECT_EQ(session().chooseConfirmPackID(), std::nullopt);
}

TEST_F(OnboardingDoors, RedoOnboardingInTheSettingsPlaysTheTourAgain)
{
    session().markCompanionOnboardingComplete(packID());
    SettingsPageModel& page = *model->settingsPageParts().page;
    const std::uint64_t before = session().generation;
    page.restartCompanionOnboarding();
    EXPECT_EQ(session().generation, before + 1);
    EXPECT_FALSE(session().currentUserCompleted());
    becomeGuest();
    page.restartCompanionOnboarding();
    EXPECT_EQ(session().generation, before + 1) << "locked: no tour";
}

TEST_F(OnboardingDoors, SwitchingCompanionsEndsAnOnboardingThatShows)
{
    const std::uint64_t before = session().generation;
    CompanionActivation& activation = *model->companionLifecycleParts().companionActivation;
    Q_EMIT activation.companionSwitchStarting();
    EXPECT_EQ(session().generation, before) << "nothing shows: nothing to end";
    session().setPresentation({.phase = PlumoraOnboardingPhase::radialTour, .title = QStringLiteral("Tour")});
    Q_EMIT activation.companionSwitchStarting();
    EXPECT_EQ(session().generation, before + 1);
    EXPECT_EQ(session().presentation(), PlumoraOnboardingPresentation{});
}

TEST_F(OnboardingDoors, SigningOutEndsTheOnboarding)
{
    session().postAuthContinuationStartedUserKey = QStringLiteral("user-1");
    session().setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff, .title = QStringLiteral("Hi")});
    EXPECT_TRUE(lifecycle().postAuthOnboardingContinuationActiveForCurrentUser());
    session().setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
    model->accountParts().account->signOutProfile();
    ASSERT_TRUE(waitUntil(
        [&] {
            advanceSeconds(0.1);
            return !access().isAuthenticated();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(session().presentation(), PlumoraOnboardingPresentation{});
    EXPECT_EQ(session().highlightTarget(), std::nullopt);
    signInAs(QStringLiteral("user-1"));
    EXPECT_FALSE(lifecycle().postAuthOnboardingContinuationActiveForCurrentUser())
        << "the ended continuation would keep the next sign-in quiet";
}

TEST_F(OnboardingDoors, ASessionTheBackendEndsEndsTheOnboardingToo)
{
    session().setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff, .title = QStringLiteral("Hi")});
    const std::uint64_t before = session().generation;
    model->accountParts().account->handleSessionEnded();
    EXPECT_EQ(session().generation, before + 1);
    EXPECT_EQ(session().presentation(), PlumoraOnboardingPresentation{});
}

TEST_F(OnboardingDoors, RedoAndSignOutForgetsTheCompletionThenSignsOut)
{
    session().markCompanionOnboardingComplete(packID());
    lifecycle().redoOnboardingAndSignOut();
    EXPECT_FALSE(session().currentUserCompleted());
    ASSERT_TRUE(waitUntil(
        [&] {
            advanceSeconds(0.1);
            return !access().isAuthenticated();
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(defaults->json(QString::fromLatin1(OnboardingSession::completedByUserKeyKey)),
              Json::parse(R"({"user-1": false})"));
}

} // namespace
} // namespace plumora::testing
