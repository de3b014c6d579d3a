// The onboarding in the production composition: its line on the stage and the coachmark, the
// parked voice hint, and what the parts built below it ask of it.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/AppModel/ProductionCompositionReads.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The onboarding's line on screen reaches the coachmark card beside the companion and the stage,
// which places the card by the highlight and mounts its layer while the line asks something; a
// line at rest takes the card away.
TEST_F(ProductionComposition, TheOnboardingLineReachesTheCoachmarkAndTheStage)
{
    OnboardingSession& session = *model->onboardingParts().session;
    const DesktopOnboardingCoachmarkLook& card = *model->desktopInteractionParts().onboardingCoachmark;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;

    session.setPresentation({.phase = PlumoraOnboardingPhase::radialTour,
                             .title = QStringLiteral("Chat"),
                             .body = QStringLiteral("This is where we talk."),
                             .instruction = QStringLiteral("Click the chat bubble")});
    session.setHighlightTarget(PlumoraOnboardingHighlightTarget::radialChat);
    EXPECT_EQ(card.instructionText(), QStringLiteral("Click the chat bubble"));
    EXPECT_TRUE(stage.facts().presenceBubbleGuides);
    EXPECT_TRUE(stage.facts().companionAttentionHeld);
    EXPECT_EQ(stage.facts().coachmarkInstruction, QStringLiteral("Click the chat bubble"));
    EXPECT_EQ(stage.facts().highlightTarget, PlumoraOnboardingHighlightTarget::radialChat);
    EXPECT_TRUE(stage.coachmarkShown());
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("onboardingCoachmark")));

    // A line that asks nothing shows no card.
    session.setPresentation({.phase = PlumoraOnboardingPhase::radialTour, .title = QStringLiteral("Chat")});
    EXPECT_FALSE(stage.coachmarkShown());
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("onboardingCoachmark")));

    // At rest the highlight still set counts for nothing.
    session.setPresentation({.instruction = QStringLiteral("Click the chat bubble")});
    EXPECT_FALSE(stage.facts().presenceBubbleGuides);
    EXPECT_FALSE(stage.facts().companionAttentionHeld);
    EXPECT_EQ(stage.facts().coachmarkInstruction, QString());
    EXPECT_EQ(stage.facts().highlightTarget, std::nullopt);
    EXPECT_FALSE(stage.coachmarkShown());

    session.setPresentation({});
    session.setHighlightTarget(std::nullopt);
    EXPECT_FALSE(card.hasInstruction());
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("onboardingCoachmark")));
    EXPECT_EQ(stage.facts().highlightTarget, std::nullopt);
}

// The onboarding parked on the voice hint leaves the stage to the companion: autonomy's context
// and the stage's presence conditions read the session's parked test; a run still going keeps it.
TEST_F(ProductionComposition, TheParkedVoiceHintLeavesTheStageToAutonomyAndThePresencePolicy)
{
    OnboardingSession& session = *model->onboardingParts().session;
    const DesktopContextMonitor& autonomy = *model->desktopAutonomyParts().desktopContext;
    const DesktopPresentationConditions* presence =
        model->desktopSubsystemParts().stage->presentationConditions.get();
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff,
                             .instruction = QStringLiteral("Press Ctrl + Alt once so Zuva can hear you")});
    EXPECT_FALSE(autonomy.onboardingOwnsStage());
    EXPECT_FALSE(presence->onboardingOwnsStage());
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff, .body = QStringLiteral("a line")});
    EXPECT_TRUE(autonomy.onboardingOwnsStage()) << "a line of the hand-off, not yet the hint";
    EXPECT_TRUE(presence->onboardingOwnsStage());
}

// What the parts below the onboarding ask of it reaches the session: the menu's and the shell's
// pre-sign-in answers, the choose-confirm card closed with the panel, the account's sign-in and
// sign-out steps, the chat's seeded line, Redo Onboarding, and the companion switch.
TEST_F(ProductionComposition, TheOnboardingAnswersWhatThePartsBelowItAsk)
{
    OnboardingParts& onboarding = model->onboardingParts();
    OnboardingSession& session = *onboarding.session;
    MenuRoutingModel& menu = *model->menuParts().menu;
    QSignalSpy presentation(&menu, &MenuPanelModel::onboardingPresentationChanged);
    session.setPreAuthCompanionSelectionActive(true);
    EXPECT_TRUE(menu.preAuthCompanionSelectionActive());
    EXPECT_TRUE(model->lifecycle().preAuthCompanionSelectionActive());
    EXPECT_EQ(presentation.count(), 1);
    session.setPreAuthCompanionSelectionActive(false);
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
    EXPECT_TRUE(menu.preAuthIntroPlaying());
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);

    menu.setMenuPresented(true);
    session.setChooseConfirmPackID(QStringLiteral("mochi"));
    menu.setMenuPresented(false);
    EXPECT_EQ(session.chooseConfirmPackID(), std::nullopt);

    EXPECT_EQ(model->accountParts().onboardingSteps->joined(), onboarding.lifecycle.get());
    // The seed as the chat turn reads it.
    const ChatTurnOnboardingSeed& seed = *model->chatTurnParts().turnOnboardingSeed;
    session.seededChatPrompt = QStringLiteral("where are you from?");
    EXPECT_EQ(seed.seededChatPrompt(), QStringLiteral("where are you from?"));

    const std::uint64_t before = session.generation;
    Q_EMIT model->settingsPageParts().page->onboardingRestartRequested();
    EXPECT_EQ(session.generation, before + 1) << "Redo Onboarding starts a run";
    session.setPresentation({.phase = PlumoraOnboardingPhase::radialTour, .title = QStringLiteral("Tour")});
    Q_EMIT model->companionLifecycleParts().companionActivation->companionSwitchStarting();
    EXPECT_EQ(session.generation, before + 2) << "the companion switch cancels it";
    EXPECT_EQ(session.presentation(), PlumoraOnboardingPresentation{});
}

// The account, built before the onboarding, asks its picker through the relay the onboarding
// joins: what the session shows is what the account hears.
TEST_F(ProductionComposition, TheAccountAsksTheOnboardingsPicker)
{
    OnboardingSession& session = *model->onboardingParts().session;
    const AccountCompanionPickerSteps& picker = account(*model).companionPicker;
    EXPECT_FALSE(picker.preAuthCompanionSelectionActive());
    session.setPreAuthCompanionSelectionActive(true);
    EXPECT_TRUE(picker.preAuthCompanionSelectionActive());
    EXPECT_TRUE(picker.companionSelectionPromptActive());
    session.setPreAuthCompanionSelectionActive(false);
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
    EXPECT_TRUE(picker.preAuthIntroPlaying());
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);
}

// The arrival's effects reach the stage, which mounts the sky and the leaf from them, and the
// home card lays its choose-confirm card over a companion the session parks.
TEST_F(ProductionComposition, TheSessionFeedsTheStagesOnboardingLayersAndTheHomeCardsConfirmation)
{
    OnboardingSession& session = *model->onboardingParts().session;
    DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    session.setCloudsVisible(true);
    EXPECT_TRUE(stage.facts().companionRaised);
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("onboardingCloudCast")));
    EXPECT_TRUE(model->onboardingParts().cloudCast->shown());
    session.setAutumnLeafFallAt(clock.now());
    EXPECT_TRUE(stage.mountedLayers().contains(QStringLiteral("onboardingAutumnLeaf")));
    session.setArrivalCompanionOpacity(0.25);
    EXPECT_EQ(stage.facts().companionFigureOpacity, 0.25);

    // The card itself shows only for a pack of the roster (the home page's view tests).
    CompanionHomeCardModel& card = *model->menuPagesSubsystemParts().home->homeCard;
    QSignalSpy confirmation(&card, &CompanionHomeCardModel::chooseConfirmChanged);
    session.setChooseConfirmPackID(QStringLiteral("mochi"));
    EXPECT_EQ(confirmation.count(), 1);
    card.dismissChosenCompanion();
    EXPECT_EQ(session.chooseConfirmPackID(), std::nullopt);
    EXPECT_EQ(confirmation.count(), 2);
}

} // namespace
} // namespace plumora::testing
