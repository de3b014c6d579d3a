// The production composition's hand-overs: each part built before another that answers for
// it holds the very part the later composition built.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/AppModel/ProductionCompositionReads.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// One hand-over between parts, read from the receiving part once the model is built: it holds
// the very part the composition that makes it built, not merely some part. A later whole-table
// assignment can erase what an earlier composition set, so only the final state counts.
struct HandOver
{
    const char* name;
    bool (*reachesItsPart)(AppModel&);
};

// Every hand-over the compositions make, by the composition that makes it.
const HandOver handOvers[] = {
    // Speech
    {"animation.speech <- speech controller",
     [](AppModel& m) {
         return isThePart(animation(m).speech.joined(), m.speechParts().speechController.get());
     }},
    // Account
    {"menu.signIn <- account",
     [](AppModel& m) {
         return &m.menuParts().menu->ports().signIn == &m.menuParts().relays->signIn &&
                isThePart(m.menuParts().relays->signIn.joined(), m.accountParts().account.get());
     }},
    {"menuSurface.signIn <- account",
     [](AppModel& m) {
         return &menuSurface(m).signIn == &m.menuParts().relays->surfaceSignIn &&
                isThePart(m.menuParts().relays->surfaceSignIn.joined(), m.accountParts().account.get());
     }},
    {"menuSurface.friends <- friend requests",
     [](AppModel& m) {
         return &menuSurface(m).friends == &m.menuParts().relays->friends &&
                isThePart(m.menuParts().relays->friends.joined(),
                          m.socialSubsystemParts().friends->requests.get());
     }},
    // Desktop stage
    {"stage.access <- access",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->desktopStage->access(),
                          m.stateParts().access.get());
     }},
    // Desktop responses
    {"animation.moments <- presence moments",
     [](AppModel& m) {
         return isThePart(animation(m).moments.joined(),
                          m.desktopSubsystemParts().responses->presenceMoments.get());
     }},
    // Desktop placement
    {"animation.figure <- companion figure",
     [](AppModel& m) { return isThePart(animation(m).figure.joined(), placement(m).companionFigure.get()); }},
    {"community.page <- menu",
     [](AppModel& m) { return isThePart(community(m).relays().page.joined(), m.menuParts().menu.get()); }},
    {"community.registrationGate -> account's sign-in page",
     [](AppModel& m) {
         const QString message = QStringLiteral("Sign in to join the room.");
         Q_EMIT m.socialParts().communityChatController->registrationGateRequested(message, false, false);
         return m.accountParts().account->profileAuth()->statusMessage() == message;
     }},
    {"community.companion <- community mention presenter",
     [](AppModel& m) {
         return isThePart(community(m).relays().companion.joined(), placement(m).communityMention.get());
     }},
    {"speech.placement <- placement",
     [](AppModel& m) {
         return &m.speechParts().speechController->placement() == m.speechParts().speechPlacement.get() &&
                isThePart(m.speechParts().speechPlacement->joined(), placement(m).placement.get());
     }},
    {"speech.thoughtGeneration <- desktop responses",
     [](AppModel& m) {
         return isThePart(m.speechParts().thoughtGeneration->joined(),
                          m.desktopSubsystemParts().responses->desktopResponses.get());
     }},
    {"notchDashboard.facts <- placement",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->notchFacts->joined(),
                          placement(m).placement.get());
     }},
    {"settingsController.menu <- menu",
     [](AppModel& m) {
         return isThePart(m.settingsParts().settingsMenu->joined(), m.menuParts().menu.get());
     }},
    {"bugReport.facts <- placement's report facts",
     [](AppModel& m) {
         return isThePart(m.settingsParts().bugReportFacts->joined(), placement(m).bugReportFacts.get());
     }},
    {"inventoryFeeding.companion <- speech controller",
     [](AppModel& m) {
         return isThePart(m.settingsParts().feedingCompanion->joined(),
                          m.speechParts().speechController.get());
     }},
    // Companion lifecycle
    {"menu.companion <- companion menu facts",
     [](AppModel& m) {
         return &m.menuParts().menu->ports().companion == &m.menuParts().relays->companion &&
                isThePart(m.menuParts().relays->companion.joined(),
                          m.companionLifecycleParts().companionMenuFacts.get());
     }},
    // Desktop locomotion
    {"figure.motionSegments <- locomotion",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->motionSegments->joined(),
                          locomotion(m).desktopLocomotion.get());
     }},
    {"figure.routineGuard <- locomotion",
     [](AppModel& m) {
         return isThePart(placement(m).figureRoutineGuard->joined(), locomotion(m).desktopLocomotion.get());
     }},
    {"locomotion.metrics.screens <- platform screens",
     [](AppModel& m) {
         return isThePart(locomotion(m).desktopLocomotion->metrics().screens(),
                          m.environment().platform.screens.get());
     }},
    // Desktop autonomy
    {"context.capture <- context capture",
     [](AppModel& m) {
         return isThePart(context(m).capture, m.desktopAutonomyParts().contextCapture.get());
     }},
    {"context.drive <- drive store",
     [](AppModel& m) { return isThePart(context(m).drive, m.desktopAutonomyParts().driveStore.get()); }},
    {"stage.presentationConditions <- context monitor",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->presentationConditions->joined(),
                          m.desktopAutonomyParts().desktopContext.get());
     }},
    {"swap and removal walks <- autonomy",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().swapWalks->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"swap.resets <- autonomy",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().swapResets->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"swap and removal notchPresence <- notch presence",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().notchPresence->joined(),
                          &m.desktopAutonomyParts().autonomy->notchPresence());
     }},
    {"placement.notchPresence <- autonomy",
     [](AppModel& m) {
         return isThePart(placement(m).notchPresence->joined(), m.desktopAutonomyParts().autonomy.get());
     }},
    {"community.notch <- notch presence",
     [](AppModel& m) {
         return isThePart(community(m).relays().notch.joined(),
                          &m.desktopAutonomyParts().autonomy->notchPresence());
     }},
    {"stage.autonomy <- autonomy",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->autonomy->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"stage.contextMemory <- context monitor",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->contextMemory->joined(),
                          m.desktopAutonomyParts().desktopContext.get());
     }},
    // Chat turn
    {"chatTurn.screen <- screen context",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turn->screenContext(), m.chatTurnParts().screenContext.get());
     }},
    {"chatTurn.beats <- conversation beats",
     [](AppModel& m) {
         return isThePart(&m.chatTurnParts().turn->beats(),
                          m.companionParts().animationParts->conversation());
     }},
    {"chatTurn.noteCard <- reminders",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turn->noteCard(), m.proactivityParts().motivationalNote.get());
     }},
    {"selection.transcriptSource <- chat history steps",
     [](AppModel& m) {
         return isThePart(selection(m).transcriptsRelay().joined(), m.chatTurnParts().history.get());
     }},
    {"removal.chat (the account's relay) <- chat history steps",
     [](AppModel& m) {
         return isThePart(m.accountParts().chatSteps->joined(), m.chatTurnParts().history.get());
     }},
    {"removal.camera <- camera",
     [](AppModel& m) {
         return isThePart(m.companionLifecycleParts().removalCamera->joined(), m.cameraParts().camera.get());
     }},
    {"desktopChat.notch <- speech controller",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->notch.joined(),
                          m.speechParts().speechController.get());
     }},
    {"desktopChat.beat <- conversation beats",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->beat.joined(),
                          m.companionParts().animationParts->conversation());
     }},
    {"desktopChat.tools <- chat turn",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->tools.joined(),
                          m.chatTurnParts().turn.get());
     }},
    {"desktopChat.capture <- speech capture",
     [](AppModel& m) {
         return isThePart(m.companionParts().desktopChatNeighbours->capture.joined(),
                          m.speechParts().speechCapture.get());
     }},
    // Desktop interaction
    {"stageState.actions <- interaction",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().stage->stageActions->joined(),
                          m.desktopInteractionParts().desktopInteraction.get());
     }},
    {"account.companion (its relay) <- companion removal",
     [](AppModel& m) {
         return &account(m).companion == m.accountParts().companionSteps.get() &&
                isThePart(m.accountParts().companionSteps->joined(),
                          m.companionLifecycleParts().companionRemoval.get());
     }},
    {"account.chat <- chat history steps",
     [](AppModel& m) {
         return &account(m).chat == m.accountParts().chatSteps.get() &&
                isThePart(m.accountParts().chatSteps->joined(), m.chatTurnParts().history.get());
     }},
    {"chatTurn.listening <- speech input",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turnListening->joined(),
                          m.desktopInteractionParts().speechInput.get());
     }},
    {"systemPrompt.desktopContext <- context monitor",
     [](AppModel& m) {
         return isThePart(m.speechParts().promptContext->joined(),
                          m.desktopAutonomyParts().desktopContext.get());
     }},
    {"systemPrompt.integrations <- integrations session",
     [](AppModel& m) {
         return isThePart(m.speechParts().promptIntegrations->joined(), m.toolsParts().integrations.get());
     }},
    {"animation.autonomy <- autonomy context",
     [](AppModel& m) {
         return isThePart(animation(m).autonomy.joined(), &m.desktopAutonomyParts().autonomy->context());
     }},
    {"interaction.pointer <- platform pointer",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().desktopInteraction->pointerSource(),
                          m.environment().platform.pointer.get());
     }},
    {"autonomy.replyThinking <- the chat turn's thinking",
     [](AppModel& m) {
         return isThePart(m.desktopAutonomyParts().replyThinking->joined(),
                          &m.chatTurnParts().turn->thinking());
     }},
    {"locomotion.perchAutonomy <- autonomy",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().locomotion->perchAutonomy->joined(),
                          m.desktopAutonomyParts().autonomy.get());
     }},
    {"locomotion.stagePresenceFacts <- autonomy's gates",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().locomotion->stagePresenceFacts->joined(),
                          &m.desktopAutonomyParts().autonomy->gates());
     }},
    {"locomotion.activityPerformer <- autonomy's activities",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().locomotion->activityPerformer->joined(),
                          &m.desktopAutonomyParts().autonomy->reviewedActivities());
     }},
    {"responses.travelFacts <- the walk part",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().responses->travelFacts->joined(),
                          m.desktopSubsystemParts().locomotion->desktopLocomotion.get());
     }},
    {"responses.restInterruption <- placement",
     [](AppModel& m) {
         return isThePart(m.desktopSubsystemParts().responses->restInterruption->joined(),
                          m.desktopSubsystemParts().placement->placement.get());
     }},
    {"account.onboarding (its relay) <- onboarding lifecycle",
     [](AppModel& m) {
         return &account(m).onboarding == m.accountParts().onboardingSteps.get() &&
                isThePart(m.accountParts().onboardingSteps->joined(), m.onboardingParts().lifecycle.get());
     }},
    {"interaction.preAuthIntroTaps <- the onboarding's intro",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().preAuthIntroTaps->joined(),
                          m.onboardingParts().preAuthIntro.get());
     }},
    {"chatTurn.integrations <- the integrations session",
     [](AppModel& m) {
         return isThePart(m.chatTurnParts().turnIntegrations->joined(), m.toolsParts().integrations.get());
     }},
    {"tap.accessibility <- platform accessibility",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().desktopInteraction->tapParts().accessibility,
                          m.environment().platform.accessibility.get());
     }},
    {"drag.screens <- platform screens",
     [](AppModel& m) {
         return isThePart(m.desktopInteractionParts().desktopInteraction->desktopDrag().parts().screens,
                          m.environment().platform.screens.get());
     }},
    {"speech.autonomy <- autonomy",
     [](AppModel& m) {
         return isThePart(m.speechParts().speechAutonomy->joined(), m.desktopAutonomyParts().autonomy.get());
     }},
    // The start-up's steps
    {"bootstrap.packs <- selection",
     [](AppModel& m) { return isThePart(&bootstrap(m).packs, m.companionParts().companionSelection.get()); }},
    {"bootstrap.access <- access",
     [](AppModel& m) { return isThePart(&bootstrap(m).access, m.stateParts().access.get()); }},
    {"bootstrap.featureFlags <- remote feature flags",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).featureFlags, m.settingsParts().remoteFeatureFlags.get());
     }},
    {"bootstrap.account <- account",
     [](AppModel& m) { return isThePart(&bootstrap(m).account, m.accountParts().account.get()); }},
    {"bootstrap.desktop <- autonomy",
     [](AppModel& m) { return isThePart(&bootstrap(m).desktop, m.desktopAutonomyParts().autonomy.get()); }},
    {"bootstrap.launchAtLogin <- launch at login",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).launchAtLogin, m.settingsParts().settingsController.get());
     }},
    {"bootstrap.engagement <- rewards",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).engagement, m.rewardsSubsystemParts().rewards->engagement.get());
     }},
    {"bootstrap.friends <- friends",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).friends, m.socialSubsystemParts().friends->friends.get());
     }},
    {"bootstrap.gifts <- gift delivery",
     [](AppModel& m) {
         return isThePart(&bootstrap(m).gifts, m.socialSubsystemParts().gifts->delivery.get());
     }},
    {"bootstrap.care <- care decay",
     [](AppModel& m) { return isThePart(&bootstrap(m).care, m.progressionParts().careDecay.get()); }},
    {"bootstrap.onboarding <- onboarding lifecycle",
     [](AppModel& m) { return isThePart(&bootstrap(m).onboarding, m.onboardingParts().lifecycle.get()); }},
    {"bootstrap.companionPicker <- onboarding picker",
     [](AppModel& m) { return isThePart(&bootstrap(m).companionPicker, m.onboardingParts().picker.get()); }},
};

TEST_F(ProductionComposition, EveryHandOverIsThePartTheCompositionBelowBuilt)
{
    for (const HandOver& handOver : handOvers)
        EXPECT_TRUE(handOver.reachesItsPart(*model)) << handOver.name << " is not the part it should be";
}

} // namespace
} // namespace plumora::testing
