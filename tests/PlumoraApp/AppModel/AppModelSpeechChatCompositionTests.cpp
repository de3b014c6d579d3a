// Speech, the capture session and the chat in the production composition: a capture's end, the
// speech part's questions, the chat turn's marks and tools, and the performances of moves and
// rests.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/AppModel/ProductionCompositionReads.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace plumora::testing {
namespace {

// The end of a capture reaches the desktop's speech input: the heard line goes to the stage's
// bubble, and switching hands-free listening off ends a voice session's capture.
TEST_F(ProductionComposition, TheEndOfACaptureReachesTheDesktop)
{
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    DesktopChatTurnController& turn = *model->chatTurnParts().turn;

    Q_EMIT capture.presenceMessageDue(QStringLiteral("I caught that."));
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              QStringLiteral("I caught that."))
        << "speechCapture.presenceMessageDue -> stage";

    turn.setVoiceSessionCapture(VoiceSessionCapture::live);
    capture.disableContinuousSpeechListening();
    EXPECT_EQ(turn.voiceSessionCapture(), VoiceSessionCapture::off)
        << "speechCapture.voiceSessionCaptureEnded -> chat turn";
}

// Dismissing the chat reaches the capture session through the turn: hands-free listening ends.
TEST_F(ProductionComposition, DismissingTheChatSwitchesTheCaptureSessionsHandsFreeListeningOff)
{
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    capture.setDesktopContinuousListening(true);
    model->companionParts().desktopChat->setDesktopChatExpanded(true);

    model->desktopInteractionParts().desktopInteraction->dismissDesktopActionMenu(false);
    EXPECT_FALSE(capture.desktopContinuousListening()) << "chat turn capture -> speechCapture";
}

// The speech part and the animation parts stand the figure in the same context: a creator
// activity the animation parts see is one the speech part sees.
TEST_F(ProductionComposition, SpeechAndTheAnimationPartsShareTheAutonomysContext)
{
    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    const CompanionSpeechAutonomy& speechAutonomy = *model->speechParts().speechAutonomy;
    ASSERT_EQ(speechAutonomy.creatorActivitySequenceID(), std::nullopt);
    autonomy.setCreatorActivitySequenceID(41);
    EXPECT_EQ(speechAutonomy.creatorActivitySequenceID(), std::optional<std::uint64_t>(41));
    EXPECT_EQ(speechAutonomy.creatorActivitySequenceID(),
              animation(*model).autonomy.creatorActivitySequenceID());
    autonomy.setCreatorActivitySequenceID(std::nullopt);
}

// What the speech part asks of the parts built over it is answered by them: the responses'
// thought requests, and autonomy, whose answers the ambient commentary's conditions read too.
TEST_F(ProductionComposition, TheSpeechPartsQuestionsReachThePartsBuiltOverIt)
{
    SpeechParts& speech = model->speechParts();
    DesktopResponseController& responses = *model->desktopSubsystemParts().responses->desktopResponses;
    const std::uint64_t pending = responses.desktopThoughtSpeechGeneration();
    ASSERT_TRUE(speech.thoughtGeneration->desktopThoughtSpeechIsCurrent(pending));
    responses.invalidateDesktopThoughtSpeech();
    EXPECT_FALSE(speech.thoughtGeneration->desktopThoughtSpeechIsCurrent(pending));
    speech.thoughtGeneration->invalidateDesktopThoughtSpeech();
    EXPECT_EQ(responses.desktopThoughtSpeechGeneration(), pending + 2);

    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    ASSERT_EQ(speech.speechAutonomy->notchPresenceState(), NotchPresenceState::crown);
    autonomy.notchPresence().setNotchPresenceSpeaking(QStringLiteral("Hello"));
    EXPECT_EQ(speech.speechAutonomy->notchPresenceState(), NotchPresenceState::speaking);
    EXPECT_EQ(model->desktopAutonomyParts()
                  .ambientCommentaryFacts->ambientSpeechFacts()
                  .playbackAllowsDesktopThoughtSpeech,
              autonomy.ambientDesktopThoughtSpeechAllowedForCurrentPlayback());
}

// An activity's exit reads whether the chat turn's reply is being thought about.
TEST_F(ProductionComposition, AutonomyReadsTheChatTurnsThinkingMark)
{
    const DesktopReplyThinking& read = *model->desktopAutonomyParts().replyThinking;
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    DesktopChatThinkingDelay& thinking = model->chatTurnParts().turn->thinking();
    chat.setDesktopConversationPending(true);
    thinking.schedule();
    EXPECT_FALSE(read.thinkingAnimationStarted());
    clock.advance(seconds(DesktopChatThinkingDelay::delaySeconds + 0.1));
    EXPECT_TRUE(read.thinkingAnimationStarted()) << "autonomy.replyThinking <- the turn's thinking";
    thinking.stop();
    chat.setDesktopConversationPending(false);
    EXPECT_FALSE(read.thinkingAnimationStarted());
}

// A sign-out's chat steps close the action menu the desktop interaction keeps on the stage.
TEST_F(ProductionComposition, TheChatHistorysSignOutClosesTheInteractionsActionMenu)
{
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    stage.setDesktopActionMenuVisible(true);
    model->chatTurnParts().history->dismissDesktopActionMenu(false);
    EXPECT_FALSE(stage.desktopActionMenuVisible());
}

// The model's tools: the chat conversation and the voice session declare the tools' one
// catalog, and the chat turn's tool notes take their labels from it.
TEST_F(ProductionComposition, TheChatDeclaresTheToolsCatalogAndTheTurnNotesItsLabels)
{
    const MacAgentToolCatalog& tools = *model->toolsParts().catalog;
    CompanionChatTurnRequest request;
    request.clientToolsEnabled = true;
    const auto declared = model->chatParts().chatServices->conversation().declaredTools(request);
    ASSERT_TRUE(declared.has_value());
    std::vector<QString> declaredNames;
    for (const MacAgentToolSchema& schema : *declared)
        declaredNames.push_back(schema.name);
    EXPECT_NE(std::find(declaredNames.begin(), declaredNames.end(), QStringLiteral("music_control")),
              declaredNames.end());

    DesktopChatToolActivity& activity = model->chatTurnParts().turn->toolActivity();
    const QString tool = QStringLiteral("music_control");
    activity.toolStarted(tool);
    EXPECT_EQ(activity.activity(), tools.progressLabel(tool));
    EXPECT_NE(activity.activity(), tool) << "the line is the catalog's label, not the tool's name";
    EXPECT_EQ(activity.toolFinished(tool, false), tools.failedLabel(tool));
}

// A move and a rest start performances on the parts that own them: hands-free listening on the
// speech capture session, waking on the rest controller.
class PerformanceHandOvers : public ProductionComposition
{
protected:
    void queueReminder()
    {
        scene().updateState([this](CompanionRuntimeState& state) {
            state.queuedReminder =
                ReminderItem{QUuid::createUuid(), QStringLiteral("Stretch"), std::nullopt, clock.now()};
        });
    }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    SpeechCaptureSession& capture() { return *model->speechParts().speechCapture; }
    PlacementModel& placement() { return *model->desktopSubsystemParts().placement->placement; }
    CompanionRestController& rest() { return *model->desktopSubsystemParts().responses->companionRest; }
};

TEST_F(PerformanceHandOvers, InterruptingARestStopsTheCaptureSessionsHandsFreeListening)
{
    capture().setDesktopContinuousListening(true);
    queueReminder();
    ASSERT_TRUE(placement().interruptReminderSleepIfNeeded(false));
    EXPECT_FALSE(capture().desktopContinuousListening());
}

TEST_F(PerformanceHandOvers, WakingForTheReminderGoesToTheRestController)
{
    queueReminder();
    ASSERT_TRUE(placement().interruptReminderSleepIfNeeded(true));
    EXPECT_FALSE(scene().state().queuedReminder) << "the rest controller's wake clears it";
}

TEST_F(PerformanceHandOvers, ARestOnTheDesktopStopsTheCaptureSessionsHandsFreeListening)
{
    capture().setDesktopContinuousListening(true);
    rest().enterScheduledRestMode(
        ReminderItem{QUuid::createUuid(), QStringLiteral("Stretch"), std::nullopt, clock.now()});
    EXPECT_FALSE(capture().desktopContinuousListening());
}

// The chat's companion badge shows the live picture normalised: a 100 by 50 figure on a square
// of 124.
TEST_F(ProductionComposition, TheChatBadgeShowsTheNormalisedPicture)
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 20; y < 70; ++y)
        for (int x = 30; x < 130; ++x)
            picture.setPixelColor(x, y, Qt::darkCyan);

    model->companionParts().companionScene->setCompanionPreviewImage(picture);

    EXPECT_EQ(model->desktopInteractionParts().desktopChatComposer->companionBadgePicture().image.size(),
              QSize(124, 124));
}

} // namespace
} // namespace plumora::testing
