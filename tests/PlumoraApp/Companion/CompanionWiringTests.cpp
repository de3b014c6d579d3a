// The companion's animation parts and its selection as the hub wires them: the real model over
// the Sim platform, the build's generated packs and a virtual clock.

#include "CompanionWiringFixture.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewRenderer.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "TestSupport/QtPrinters.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plumora::testing {
namespace {

class SuppressingConditions final : public DesktopPresentationConditions
{
public:
    bool companionSelectorOverlayPromoted() const override { return false; }
    bool browserAwarenessSuppressesOverlay() const override { return suppresses; }
    bool browserAwarenessSuppressionIndicatorVisible() const override { return suppresses; }
    bool browserAwarenessSuppressionOverlayPromoted() const override { return false; }
    bool activeCompanionCanRender() const override { return true; }
    bool preAuthIntroActive() const override { return false; }
    bool onboardingOwnsStage() const override { return false; }

    bool suppresses = false;
};

// Switching the companion leaves nothing of the previous one running in the parts that exist.
TEST_F(CompanionWiring, ASwitchResetsTheStateThePreviousCompanionLeft)
{
    selectAndLoad(pebblePack());
    auto* stage = model->desktopSubsystemParts().stage->desktopStage.get();
    stage->setDesktopResponseAnimationExpiresAt(clock.now().addSecs(30));
    model->stateParts().shop->setShopPreviewActive(true);
    model->stateParts().shop->setPreviewFocusItemID(QStringLiteral("hat"));
    model->stateParts().nook->setNookExpanded(true);
    auto* notch = model->companionParts().animationParts.get()->notch();
    notch->setNotchActivityPhase(NotchActivityPhase::sitting());
    model->companionParts().companionScene->setCompanionPreviewImage(QImage());

    model->companionParts().companionSelection->setSelectedPack(zuvaPack(), std::nullopt, true);

    EXPECT_EQ(stage->desktopResponseAnimationExpiresAt(), std::nullopt);
    EXPECT_FALSE(model->stateParts().shop->shopPreviewActive());
    EXPECT_EQ(model->stateParts().shop->previewFocusItemID(), std::nullopt);
    EXPECT_EQ(model->stateParts().nook->nookExpansionProgress(), 0.0);
    EXPECT_EQ(notch->notchActivityPhase(), NotchActivityPhase::inactive());
    // The pack's own still picture shows at once, before any frame is rendered.
    EXPECT_FALSE(model->companionParts().companionScene->companionPreviewImage().isNull());
}

// A frame rendered from the new companion's scene replaces its still picture.
TEST_F(CompanionWiring, TheRenderedPreviewReplacesTheStillPicture)
{
    model->companionParts().companionSelection->setSelectedPack(pebblePack(), std::nullopt, true);
    const QSize still = model->companionParts().companionScene->companionPreviewImage().size();
    ASSERT_FALSE(still.isEmpty());
    const QSize rendered(int(CompanionPreviewStyle::surfaceFallback().pixelWidth()),
                         int(CompanionPreviewStyle::surfaceFallback().pixelHeight()));
    ASSERT_NE(still, rendered);
    EXPECT_TRUE(waitUntil(
        [&] { return model->companionParts().companionScene->companionPreviewImage().size() == rendered; },
        std::chrono::seconds(20)));
}

// The owners of a switch's later steps are called in the places the switch gives them.
TEST_F(CompanionWiring, ASwitchCallsTheLaterOwnersThatAreHandedIn)
{
    QStringList steps;
    CompanionSwitchResets& resets = *model->desktopSubsystemParts().stage->companionSwitch;
    QObject::connect(&resets, &CompanionSwitchResets::settledOnDesktop,
                     [&steps] { steps.append(QStringLiteral("pause")); });
    QObject::connect(&resets, &CompanionSwitchResets::settledAtNotch,
                     [&steps] { steps.append(QStringLiteral("greet")); });

    model->companionParts().companionSelection->setSelectedPack(pebblePack(), std::nullopt, true);
    clock.advance(std::chrono::milliseconds(1));

    // On the desktop the figure stops its walk; the notch greeting is for the notch.
    EXPECT_TRUE(steps.contains(QStringLiteral("pause")));
    EXPECT_FALSE(steps.contains(QStringLiteral("greet")));
}

// The figure the animation parts see is the desktop stage's.
TEST_F(CompanionWiring, TheFigureReadsAndWritesTheDesktopStage)
{
    auto& figure = (*model->desktopSubsystemParts().placement->companionFigure);
    auto* stage = model->desktopSubsystemParts().stage->desktopStage.get();
    stage->setDesktopIsDragging(true);
    stage->setDesktopIsWalking(true);
    EXPECT_TRUE(figure.isDragging());
    EXPECT_TRUE(figure.isWalking());
    EXPECT_FALSE(figure.isAirborne());
    EXPECT_FALSE(figure.hasMotionSegment());

    const std::uint64_t sequence = figure.beginMotionSequence();
    EXPECT_EQ(stage->desktopMotionSequenceID(), sequence);
    figure.setPresenceMessage(QStringLiteral("Boing!"));
    EXPECT_EQ(stage->presenceMessageText(), QStringLiteral("Boing!"));
    figure.setResponseAnimationExpiresAt(clock.now().addSecs(2));
    EXPECT_EQ(stage->desktopResponseAnimationExpiresAt(), clock.now().addSecs(2));
}

// Without the autonomy a routine runs on while its sequence is current and nothing holds the
// figure.
TEST_F(CompanionWiring, ARoutineStopsOnANewSequenceADragOrAFlight)
{
    selectAndLoad(pebblePack());
    auto& figure = (*model->desktopSubsystemParts().placement->companionFigure);
    auto* stage = model->desktopSubsystemParts().stage->desktopStage.get();
    const std::uint64_t sequence = figure.beginMotionSequence();
    EXPECT_TRUE(figure.canContinueAutonomousDesktopRoutine(sequence, false, false));

    stage->setDesktopIsAirborne(true);
    EXPECT_FALSE(figure.canContinueAutonomousDesktopRoutine(sequence, false, false));
    EXPECT_TRUE(figure.canContinueAutonomousDesktopRoutine(sequence, true, false));
    stage->setDesktopIsAirborne(false);

    stage->setDesktopIsDragging(true);
    EXPECT_FALSE(figure.canContinueAutonomousDesktopRoutine(sequence, true, true));
    stage->setDesktopIsDragging(false);

    figure.beginMotionSequence();
    EXPECT_FALSE(figure.canContinueAutonomousDesktopRoutine(sequence, true, true));
}

// On stage: a loaded companion on the desktop within the floor, not hidden by browser awareness.
TEST_F(CompanionWiring, TheFigureIsOnstageOnlyWhenTheStageWouldDrawIt)
{
    auto& figure = (*model->desktopSubsystemParts().placement->companionFigure);
    EXPECT_FALSE(figure.isOnstage()) << "no companion yet";
    selectAndLoad(pebblePack());
    EXPECT_FALSE(figure.isOnstage()) << "it enters from beyond the floor's left end";
    model->desktopSubsystemParts().stage->desktopStage->setDesktopCompanionProgress(0.5);
    EXPECT_TRUE(figure.isOnstage());

    SuppressingConditions conditions;
    DesktopPresentationConditionsRelay::Joined joined{
        *model->desktopSubsystemParts().stage->presentationConditions, conditions};
    conditions.suppresses = true;
    EXPECT_FALSE(figure.browserAllowsOverlay());
    EXPECT_FALSE(figure.isOnstage());
    conditions.suppresses = false;

    model->desktopSubsystemParts().stage->desktopStage->setDesktopCompanionProgress(1.4);
    EXPECT_FALSE(figure.isOnstage()) << "still walking on from beyond the edge";
}

// An ambient moment through the real model says one of the library's authored lines.
TEST_F(CompanionWiring, AmbientMomentsSpeakTheAuthoredLines)
{
    bootstrapDefaultCompanion();
    const auto moment = model->companionParts().animationParts.get()->moments()->ambientReactionMoment();
    ASSERT_TRUE(moment.has_value());
    ASSERT_TRUE(moment->message.has_value()) << "no line for the moment";
    QStringList authored;
    for (int intent = 0; intent <= int(CompanionReactionIntent::sated); ++intent)
        authored +=
            PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(CompanionReactionIntent(intent));
    EXPECT_TRUE(authored.contains(*moment->message)) << moment->message->toStdString();
}

// Start-up chooses the default pack, and the idle resolver one of its manifest's looping idles,
// which is the clip the desktop stage draws.
TEST_F(CompanionWiring, TheDefaultCompanionIdlesInAManifestIdle)
{
    bootstrapDefaultCompanion();
    const CompanionPack* pack = model->companionParts().companionScene->selectedPack();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(pack->animations().has_value());
    const std::optional<QString> clip = baseClip();
    ASSERT_TRUE(clip.has_value());
    QStringList loopingIdles;
    for (const CompanionIdleVariantManifest& idle : pack->animations()->idle)
        if (idle.loops.value_or(true))
            loopingIdles.append(idle.animation);
    EXPECT_TRUE(loopingIdles.contains(*clip)) << clip->toStdString();
    EXPECT_TRUE(model->companionParts().companionScene->companionScene()->containsAnimation(*clip));
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->renderPlayback()->animationName(), clip);
}

// Every kind of landing gets one of the default pack's clips through the real model.
TEST_F(CompanionWiring, EveryLandingOfTheDefaultCompanionPlaysAClipOfItsScene)
{
    bootstrapDefaultCompanion();
    const auto* scene = model->companionParts().companionScene->companionScene().get();
    for (const auto context :
         {DesktopLandingResponseContext::gentle, DesktopLandingResponseContext::toss,
          DesktopLandingResponseContext::hardImpact, DesktopLandingResponseContext::notchDrop}) {
        const CompanionAnimationPlayback playback =
            model->companionParts().animationParts.get()->landings()->landingReactionPlayback(context);
        ASSERT_TRUE(playback.animationName.has_value()) << rawValue(context).toStdString();
        EXPECT_TRUE(scene->containsAnimation(*playback.animationName))
            << playback.animationName->toStdString();
    }
}

// A landing on the desktop stage reaches the animation parts: the landing controller plays the
// reaction they choose, with its emote.
TEST_F(CompanionWiring, TheDesktopsLandingsPlayTheAnimationPartsChoice)
{
    bootstrapDefaultCompanion();
    const auto* scene = model->companionParts().companionScene->companionScene().get();

    (*model->desktopSubsystemParts().responses->desktopLanding)
        .triggerLandingResponse(DesktopLandingResponseContext::notchDrop, false);
    ASSERT_TRUE(baseClip().has_value());
    EXPECT_TRUE(scene->containsAnimation(*baseClip())) << baseClip()->toStdString();
    EXPECT_FALSE(model->companionParts().companionScene->state().lastEmote.isEmpty());

    (*model->desktopSubsystemParts().responses->desktopLanding)
        .triggerLandingResponse(DesktopLandingResponseContext::hardImpact, false);
    ASSERT_TRUE(baseClip().has_value());
    EXPECT_TRUE(scene->containsAnimation(*baseClip())) << baseClip()->toStdString();
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote,
              model->companionParts().animationParts->landings()->hardLandingReactionEmote());
    EXPECT_GT(
        model->desktopSubsystemParts().stage->desktopStage->desktopResponseAnimationExpiresAt().value_or(
            QDateTime()),
        clock.now());
}

// The desktop chat's pending reply counts as a conversation: a landing meanwhile leaves the
// figure to the conversation, and the beat preview marks the reply pending on the chat.
TEST_F(CompanionWiring, AConversationPendingInTheChatHoldsBackTheLandingReaction)
{
    bootstrapDefaultCompanion();
    model->companionParts().desktopChat->setDesktopConversationPending(true);
    const QString emoteBefore = model->companionParts().companionScene->state().lastEmote;

    (*model->desktopSubsystemParts().responses->desktopLanding)
        .triggerLandingResponse(DesktopLandingResponseContext::hardImpact, false);

    // No landing reaction: the figure settles into an idle and the conversation goes on.
    ASSERT_TRUE(baseClip().has_value());
    EXPECT_TRUE(baseClip()->contains(QLatin1String("idle"))) << baseClip()->toStdString();
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, emoteBefore);
    EXPECT_TRUE(model->companionParts().animationParts.get()->conversation()->desktopConversationEngaged());

    model->companionParts().desktopChat->setDesktopConversationPending(false);
    model->companionParts().animationParts.get()->conversation()->startConversationBeatPreview(
        CompanionConversationState::listening);
    EXPECT_TRUE(model->companionParts().desktopChat->desktopConversationPending());
    model->companionParts().animationParts.get()->conversation()->stopConversationBeatPreview();
    EXPECT_FALSE(model->companionParts().desktopChat->desktopConversationPending());
}

} // namespace
} // namespace plumora::testing
