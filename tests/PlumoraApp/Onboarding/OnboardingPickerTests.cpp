#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kPickerSignInFirstKey = QString::fromLatin1(OnboardingSession::signInFirstCompanionIDKey);
const QString kPickerIntroDoneKey =
    QString::fromLatin1(OnboardingSession::preAuthCompletedIntroCompanionIDKey);

// The companion picker someone signed out meets first, on the production composition with the
// packs the build generates: a guest, the launch's offer not yet made.
class CompanionPicker : public CompanionSpeechOnTheModel
{
public:
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        becomeGuest();
    }

    OnboardingSession& session() { return *model->onboardingParts().session; }
    OnboardingCompanionPicker& picker() { return *model->onboardingParts().picker; }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    CompanionActivation& activation() { return *model->companionLifecycleParts().companionActivation; }
    AccessModel& access() { return *model->stateParts().access; }
    MenuRoutingModel& menu() { return *model->menuParts().menu; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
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
    // A companion of the roster without an intro before the sign-in.
    CompanionPack companionWithoutIntro()
    {
        for (const CompanionPack& pack : scene().companionRoster())
            if (!OnboardingCompanionPicker::isPreAuthIntroCompanion(pack.id()))
                return pack;
        ADD_FAILURE() << "the build's packs hold only intro companions";
        return scene().companionRoster().front();
    }
    // Keeps only the roster's packs `keep` accepts, installed and shown alike.
    void keepPacks(const std::function<bool(const CompanionPack&)>& keep)
    {
        std::vector<CompanionPack> kept;
        for (const CompanionPack& pack : scene().companionRoster())
            if (keep(pack))
                kept.push_back(pack);
        scene().setCompanionRoster(kept);
        scene().setPacks(kept);
    }
};

TEST_F(CompanionPicker, OpensOnceALaunchOnTheHomeTabWithTheSwitcherOpenAndForgetsEarlierChoices)
{
    defaults->setString(kPickerSignInFirstKey, QStringLiteral("mochi"));
    defaults->setString(kPickerIntroDoneKey, QStringLiteral("zuva"));
    session().setChooseConfirmPackID(QStringLiteral("zuva"));
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    QSignalSpy shows(&picker(), &OnboardingCompanionPicker::menuPanelShowRequested);

    ASSERT_TRUE(picker().maybePresentPreAuthOnboardingCompanionSelection());
    EXPECT_TRUE(session().preAuthCompanionSelectionActive());
    EXPECT_TRUE(menu().preAuthCompanionSelectionActive()) << "the panel reads it for its home card";
    EXPECT_TRUE(menu().menuCompanionSwitcherExpanded());
    EXPECT_EQ(menu().activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_EQ(shows.count(), 1);
    EXPECT_EQ(status(), QStringLiteral("Choose a companion"));
    EXPECT_EQ(profileAuth().statusMessage(), std::nullopt);
    EXPECT_FALSE(defaults->contains(kPickerSignInFirstKey));
    EXPECT_FALSE(defaults->contains(kPickerIntroDoneKey));
    EXPECT_EQ(session().chooseConfirmPackID(), std::nullopt);
    EXPECT_TRUE(picker().companionSelectionPromptActive());

    picker().beginSignInFirstSelection(companionWithoutIntro());
    EXPECT_FALSE(picker().maybePresentPreAuthOnboardingCompanionSelection())
        << "closed again, it is not offered a second time in the same launch";
}

struct GuardCase
{
    const char* name;
    std::function<void(CompanionPicker&, OnboardingSession&)> arrange;
};

class PickerGuards : public CompanionPicker, public ::testing::WithParamInterface<GuardCase>
{
};

TEST_P(PickerGuards, KeepThePickerClosed)
{
    GetParam().arrange(*this, session());
    QSignalSpy shows(&picker(), &OnboardingCompanionPicker::menuPanelShowRequested);
    const bool wasActive = session().preAuthCompanionSelectionActive();
    EXPECT_FALSE(picker().maybePresentPreAuthOnboardingCompanionSelection());
    EXPECT_EQ(shows.count(), 0);
    EXPECT_EQ(session().preAuthCompanionSelectionActive(), wasActive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickerGuards,
    ::testing::Values(
        GuardCase{"signedIn", [](CompanionPicker& t, auto&) { t.signInAs(QStringLiteral("user-1")); }},
        GuardCase{"offeredBefore", [](auto&, OnboardingSession& s) { s.preAuthIntroShownThisLaunch = true; }},
        GuardCase{"alreadyOpen",
                  [](auto&, OnboardingSession& s) { s.setPreAuthCompanionSelectionActive(true); }},
        GuardCase{"introPlaying",
                  [](auto&, OnboardingSession& s) {
                      s.setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
                  }},
        GuardCase{"runInProgress",
                  [](auto&, OnboardingSession& s) {
                      s.setPresentation({.phase = PlumoraOnboardingPhase::entrance});
                  }},
        GuardCase{"noIntroCompanion",
                  [](CompanionPicker& t, auto&) {
                      t.keepPacks([](const CompanionPack& pack) {
                          return !OnboardingCompanionPicker::isPreAuthIntroCompanion(pack.id());
                      });
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanionPicker, TheSwitchesOfAutomationAndTheDevelopersReplayKeepItClosed)
{
    for (const auto& [variable, value] :
         {std::pair{"PLUMORA_DEV_ONBOARDING_REPLAY_ON_LAUNCH", " Yes "},
          std::pair{"PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO", "scenario.json"}}) {
        AppModelEnvironment env = environment();
        env.processEnvironment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
        AppModel other(env);
        EXPECT_FALSE(other.onboardingParts().picker->maybePresentPreAuthOnboardingCompanionSelection())
            << variable;
    }
    AppModelEnvironment env = environment();
    env.processEnvironment.insert(QStringLiteral("PLUMORA_DEV_ONBOARDING_REPLAY_ON_LAUNCH"),
                                  QStringLiteral("maybe"));
    AppModel unparsable(env);
    unparsable.companionParts().companionScene->setCompanionRoster(scene().companionRoster());
    unparsable.companionParts().companionScene->setPacks(scene().packs());
    EXPECT_TRUE(unparsable.onboardingParts().picker->maybePresentPreAuthOnboardingCompanionSelection())
        << "a value that is no switch does not block";
}

TEST_F(CompanionPicker, OpensWithOnlyTheLastIntroCompanionThere)
{
    keepPacks([](const CompanionPack& pack) { return pack.id() != QStringLiteral("zuva"); });
    ASSERT_TRUE(OnboardingCompanionPicker::isPreAuthIntroCompanion(QStringLiteral("doru")));
    ASSERT_TRUE(session().packForOnboarding(QStringLiteral("doru"))) << "the build ships doru";
    EXPECT_TRUE(picker().maybePresentPreAuthOnboardingCompanionSelection());
}

TEST_F(CompanionPicker, ACardWithAnIntroWaitsForConfirmationAnyOtherAsksForTheSignIn)
{
    ASSERT_TRUE(picker().maybePresentPreAuthOnboardingCompanionSelection());
    activation().activateCompanionFromMenuCard(QStringLiteral("zuva"));
    EXPECT_EQ(session().chooseConfirmPackID(), QStringLiteral("zuva"));
    EXPECT_TRUE(session().preAuthCompanionSelectionActive()) << "the card waits over the open picker";

    const CompanionPack other = companionWithoutIntro();
    QSignalSpy shows(&picker(), &OnboardingCompanionPicker::menuPanelShowRequested);
    activation().activateCompanionFromMenuCard(other.id());
    EXPECT_FALSE(session().preAuthCompanionSelectionActive());
    EXPECT_FALSE(menu().menuCompanionSwitcherExpanded());
    EXPECT_EQ(session().chooseConfirmPackID(), std::nullopt);
    EXPECT_EQ(defaults->string(kPickerSignInFirstKey), other.id());
    EXPECT_EQ(shows.count(), 1);
    EXPECT_EQ(menu().activeMenuTab(), PlumoraMenuTab::settings) << "the sign-in form";
    EXPECT_EQ(profileAuth().mode(), PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(profileAuth().statusMessage(), QStringLiteral("Sign in or create an account to meet ") +
                                                 other.displayName() + QStringLiteral("."));
    EXPECT_EQ(status(), QStringLiteral("Sign in to meet ") + other.displayName());
}

TEST_F(CompanionPicker, TheChoiceBeforeTheSignInBringsTheCompanionInFromTheLeftAndCountsAsOnboarded)
{
    ASSERT_TRUE(picker().maybePresentPreAuthOnboardingCompanionSelection());
    const CompanionPack chosen = companionWithoutIntro();
    picker().beginSignInFirstSelection(chosen);
    scene().updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);

    signInAs(QStringLiteral("user-7"));
    picker().applyPendingSignInFirstSelectionIfNeeded();
    ASSERT_TRUE(scene().selectedPack());
    EXPECT_EQ(scene().selectedPack()->id(), chosen.id());
    EXPECT_EQ(scene().activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(defaults->string(QString::fromLatin1(PlacementModel::activePlacementKey)),
              QStringLiteral("desktop"));
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), -0.15);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right);
    EXPECT_EQ(status(), chosen.displayName() + QStringLiteral(" is on the way"));
    EXPECT_TRUE(session().currentUserCompleted());
    EXPECT_FALSE(defaults->contains(kPickerSignInFirstKey)) << "the choice is used up";
}

TEST_F(CompanionPicker, AChoiceWhoseCompanionIsGoneIsUsedUpAndChangesNothing)
{
    const CompanionPack chosen = companionWithoutIntro();
    picker().beginSignInFirstSelection(chosen);
    keepPacks([&](const CompanionPack& pack) { return pack.id() != chosen.id(); });
    signInAs(QStringLiteral("user-7"));
    const QString before = status();
    picker().applyPendingSignInFirstSelectionIfNeeded();
    EXPECT_FALSE(defaults->contains(kPickerSignInFirstKey));
    EXPECT_FALSE(session().currentUserCompleted());
    EXPECT_EQ(status(), before);
}

TEST_F(CompanionPicker, AGuestsChoiceWaitsForTheSignIn)
{
    picker().beginSignInFirstSelection(companionWithoutIntro());
    picker().applyPendingSignInFirstSelectionIfNeeded();
    EXPECT_TRUE(defaults->contains(kPickerSignInFirstKey)) << "kept until a sign-in uses it";
}

TEST_F(CompanionPicker, AfterASignOutItOpensAgainWithoutTheLaunchOnceRule)
{
    session().preAuthIntroShownThisLaunch = true;
    defaults->setString(kPickerSignInFirstKey, QStringLiteral("mochi"));
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    QSignalSpy shows(&picker(), &OnboardingCompanionPicker::menuPanelShowRequested);
    EXPECT_TRUE(picker().presentPreAuthCompanionSelectionAfterSignOut());
    EXPECT_TRUE(session().preAuthCompanionSelectionActive());
    EXPECT_EQ(menu().activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_FALSE(defaults->contains(kPickerSignInFirstKey));
    EXPECT_EQ(shows.count(), 0) << "the sign-out brings the panel forward itself";

    keepPacks([](const CompanionPack& pack) {
        return !OnboardingCompanionPicker::isPreAuthIntroCompanion(pack.id());
    });
    session().setPreAuthCompanionSelectionActive(false);
    EXPECT_FALSE(picker().presentPreAuthCompanionSelectionAfterSignOut());
    EXPECT_FALSE(session().preAuthCompanionSelectionActive());
}

TEST_F(CompanionPicker, AReturningUserClosesItWithoutTouchingWhatIsStored)
{
    ASSERT_TRUE(picker().maybePresentPreAuthOnboardingCompanionSelection());
    defaults->setString(kPickerSignInFirstKey, QStringLiteral("mochi"));
    session().setChooseConfirmPackID(QStringLiteral("zuva"));
    picker().dismissPreAuthCompanionSelectionForReturningUser();
    EXPECT_FALSE(session().preAuthCompanionSelectionActive());
    EXPECT_FALSE(menu().menuCompanionSwitcherExpanded());
    EXPECT_EQ(session().chooseConfirmPackID(), std::nullopt);
    EXPECT_EQ(defaults->string(kPickerSignInFirstKey), QStringLiteral("mochi"));
}

TEST_F(CompanionPicker, ThePromptAsksASignedInNewcomerWithoutACompanionToChoose)
{
    signInAs(QStringLiteral("user-8"));
    model->companionParts().companionSelection->setSelectedPack(std::nullopt, std::nullopt, true);
    EXPECT_TRUE(picker().companionSelectionPromptActive());
    activation().activateCompanionFromMenuCard(companionWithoutIntro().id());
    EXPECT_EQ(session().chooseConfirmPackID(), companionWithoutIntro().id());

    session().markCompanionOnboardingComplete(QStringLiteral("zuva"));
    EXPECT_FALSE(picker().companionSelectionPromptActive()) << "who finished onboarding is not asked";
}

} // namespace
} // namespace plumora::testing
