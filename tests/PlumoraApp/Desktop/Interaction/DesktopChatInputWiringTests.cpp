// The desktop chat's inputs as the hub wires them: Ctrl+V of a clipboard picture into the open
// composer, the note of the day on request, and hands-free speech input over the Sim
// recognizer; the real model on the Sim platform and the virtual clock.

#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraMotivationalNoteLibrary.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopMotivationalNoteRequest.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Voice/VoiceParts.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"
#include "TestSupport/QtPrinters.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace plumora::testing {
namespace {

class ChatInputWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        platform = makeSimPlatformServices(clock, &sim);
        model = std::make_unique<AppModel>(environment());
        signIn();
        selectAndLoad(pebblePack());
        PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
        flags.quests = PlumoraFeatureAvailability::enabled;
        flags.chatAttachments = PlumoraFeatureAvailability::enabled;
        model->settingsParts().settings->setFeatureFlags(flags);
    }
    void TearDown() override { model.reset(); }

    SpeechCaptureSession& capture() { return *model->speechParts().speechCapture; }
    DesktopChatModel& chat() { return *model->companionParts().desktopChat; }
    SimSpeechRecognitionTask& recognition()
    {
        SimSpeechRecognitionTask* task = sim.speechRecognition->latestTask();
        EXPECT_NE(task, nullptr);
        return *task;
    }
    void hear(const QString& text)
    {
        recognition().hypothesize(text);
        for (int hop = 0; hop < 4; ++hop)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    void grantSpeech()
    {
        sim.permissions->setPromptAnswer(PlumoraPrivacyPermission::speechRecognition, true);
        sim.permissions->setPromptAnswer(PlumoraPrivacyPermission::microphone, true);
    }
    // Runs `body` on a task of the test: stopping a capture waits on the virtual clock.
    void launch(std::function<QCoro::Task<>(DesktopInteractionController&)> body)
    {
        startTask(clock, nullptr, QStringLiteral("test.speech"), [this, body](TaskContext) -> QCoro::Task<> {
            co_await body(*model->desktopInteractionParts().desktopInteraction);
        });
    }
    void startDictation()
    {
        launch([](DesktopInteractionController& interaction) {
            return interaction.toggleSpeechInput(SpeechCaptureFocusSurface::overlay,
                                                 SpeechCapturePresentation::composer);
        });
    }
    // Advances the clock in small steps, delivering queued reports between them, until `done`
    // holds or `limit` seconds have passed.
    bool runUntil(const std::function<bool()>& done, double limit = 3)
    {
        for (double spent = 0; spent <= limit; spent += 0.05) {
            for (int hop = 0; hop < 4; ++hop)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            if (done())
                return true;
            clock.advance(seconds(0.05));
        }
        return done();
    }
    bool userSaid(const QString& text) const
    {
        for (const DesktopChatBubble& bubble : model->companionParts().desktopChat->desktopChatBubbles())
            if (bubble.role == DesktopChatBubble::Role::user && bubble.text == text)
                return true;
        return false;
    }

    SimPlatform sim;
};

// --- Paste ---

TEST_F(ChatInputWiring, CtrlVOfAClipboardPictureAddsAScreenshotChip)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    sim.pasteboard->setImage(picture);
    model->desktopInteractionParts().desktopChatComposer->openComposer();
    ASSERT_TRUE(model->desktopInteractionParts().desktopChatComposer->expanded());

    QWindow window;
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
    QCoreApplication::sendEvent(&window, &paste);

    ASSERT_EQ(chat().desktopChatAttachments().size(), 1u);
    EXPECT_EQ(chat().desktopChatAttachments().front().name, QStringLiteral("Screenshot"));
    EXPECT_TRUE(chat().desktopChatAttachments().front().imageData.has_value());
    EXPECT_FALSE(chat().desktopChatAttachments().front().thumbnail.isNull());
}

TEST_F(ChatInputWiring, PasteWithoutPicturesOrWithTheComposerClosedGoesToTheField)
{
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
    sim.pasteboard->setText(QStringLiteral("just words"));
    model->desktopInteractionParts().desktopChatComposer->openComposer();
    EXPECT_FALSE((*model->desktopInteractionParts().chatPasteMonitor).handle(paste));

    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    sim.pasteboard->setImage(picture);
    model->desktopInteractionParts().desktopChatComposer->closeComposer();
    EXPECT_FALSE((*model->desktopInteractionParts().chatPasteMonitor).handle(paste));
    EXPECT_TRUE(chat().desktopChatAttachments().empty());
}

TEST(PasteShortcut, IsVWithCtrlOrSuperWhateverElseIsHeld)
{
    const auto shortcut = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return DesktopChatPasteEventMonitor::isPasteShortcut(QKeyEvent(QEvent::KeyPress, key, modifiers));
    };
    EXPECT_TRUE(shortcut(Qt::Key_V, Qt::ControlModifier));
    EXPECT_TRUE(shortcut(Qt::Key_V, Qt::MetaModifier));
    EXPECT_TRUE(shortcut(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(shortcut(Qt::Key_V, Qt::NoModifier));
    EXPECT_FALSE(shortcut(Qt::Key_V, Qt::AltModifier));
    EXPECT_FALSE(shortcut(Qt::Key_C, Qt::ControlModifier));
}

// --- The note of the day ---

TEST_F(ChatInputWiring, AskingForTheMotivationalNoteAnswersWithTheDaysNote)
{
    chat().setDesktopChatDraft(QStringLiteral("Could you share today\u2019s Motivational Note?"));
    launch([this](DesktopInteractionController&) {
        return model->chatTurnParts().turn->submitDesktopChat(std::nullopt);
    });

    const QString note = PlumoraMotivationalNoteLibrary::note(clock.now().toLocalTime().date());
    ASSERT_FALSE(note.isEmpty());
    // The note takes the turn: nothing is sent to the model.
    EXPECT_FALSE(chat().desktopConversationPending());
    EXPECT_TRUE(model->chatTurnParts().turn->motivationalNote().presentIfRequested(
        QStringLiteral("a motivational note please")));
}

TEST_F(ChatInputWiring, TheNoteIsOnlyForTheEnabledQuests)
{
    PlumoraFeatureFlags flags = model->settingsParts().settings->featureFlags();
    flags.quests = PlumoraFeatureAvailability::visibleDisabled;
    model->settingsParts().settings->setFeatureFlags(flags);
    EXPECT_FALSE(model->chatTurnParts().turn->motivationalNote().presentIfRequested(
        QStringLiteral("a motivational note please")));
}

// --- Speech input ---

TEST_F(ChatInputWiring, DictationPartialsReplaceTheDraftAndAPauseSendsIt)
{
    grantSpeech();
    startDictation();
    EXPECT_TRUE(capture().desktopContinuousListening());
    EXPECT_TRUE((*model->desktopInteractionParts().speechInput).desktopSpeechListeningArming());
    EXPECT_FALSE(capture().desktopIsListening());
    clock.advance(seconds(0.15));
    ASSERT_TRUE(capture().desktopIsListening());
    EXPECT_FALSE((*model->desktopInteractionParts().speechInput).desktopSpeechListeningArming());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Listening…"));
    EXPECT_TRUE(chat().desktopChatExpanded());
    EXPECT_TRUE(chat().desktopChatComposerVoiceOrigin());

    hear(QStringLiteral("hello"));
    EXPECT_EQ(chat().desktopChatDraft(), QStringLiteral("hello"));
    hear(QStringLiteral("hello there"));
    EXPECT_EQ(chat().desktopChatDraft(), QStringLiteral("hello there"));
    hear(QStringLiteral("   "));
    EXPECT_EQ(chat().desktopChatDraft(), QStringLiteral("hello there"));

    // A partial 1.4 s later re-arms the 1.5 s timer.
    clock.advance(seconds(1.4));
    hear(QStringLiteral("hello there friend"));
    clock.advance(seconds(1.4));
    EXPECT_FALSE(userSaid(QStringLiteral("hello there friend")));
    clock.advance(seconds(0.2));
    EXPECT_TRUE(runUntil([&] { return userSaid(QStringLiteral("hello there friend")); }));
}

TEST_F(ChatInputWiring, TheComposersVoiceButtonStartsDictation)
{
    grantSpeech();
    model->desktopInteractionParts().desktopChatComposer->openComposer();
    model->desktopInteractionParts().desktopChatComposer->pressVoiceButton();
    EXPECT_TRUE(runUntil([&] { return capture().desktopIsListening(); }, 1));
    EXPECT_TRUE(capture().desktopContinuousListening());
}

TEST_F(ChatInputWiring, ARefusedSpeechPermissionSwitchesListeningOffWithoutAskingForTheMicrophone)
{
    sim.permissions->setPromptAnswer(PlumoraPrivacyPermission::speechRecognition, false);
    startDictation();
    clock.advance(seconds(0.15));
    EXPECT_FALSE(capture().desktopContinuousListening());
    EXPECT_FALSE(capture().desktopIsListening());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Fablewisp needs Speech Recognition access"));
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              QStringLiteral("Open Settings in Fablewisp and grant Speech Recognition."));
    EXPECT_EQ(sim.permissions->prompts(), 1);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopInteractionHoldUntil(),
              clock.now().addSecs(6));
}

TEST_F(ChatInputWiring, TogglingAgainSwitchesListeningOffAndLateWordsChangeNothing)
{
    grantSpeech();
    startDictation();
    clock.advance(seconds(0.15));
    ASSERT_TRUE(capture().desktopIsListening());
    QPointer<SimSpeechRecognitionTask> first = sim.speechRecognition->latestTask();
    startDictation();
    EXPECT_FALSE(capture().desktopContinuousListening());
    EXPECT_TRUE(runUntil([&] { return !capture().desktopIsListening(); }));
    chat().setDesktopChatDraft(QString());
    if (first) {
        first->hypothesize(QStringLiteral("too late"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    EXPECT_EQ(chat().desktopChatDraft(), QString());
}

// Pebble has no voice of its own: the voice chord listens hands-free in the desktop chat, as a
// voice session, and the chord again ends it.
TEST_F(ChatInputWiring, TheVoiceChordListensHandsFreeForACompanionWithoutAVoice)
{
    grantSpeech();
    VoiceChordToggle& chord = *model->voiceParts().chord;
    VoiceSessionSurface& surface = *model->voiceParts().surface;
    chord.toggle();
    EXPECT_TRUE(runUntil([&] { return capture().desktopIsListening(); }, 1));
    EXPECT_TRUE(capture().desktopContinuousListening());
    EXPECT_TRUE(surface.speechCaptureVoiceSessionActive()) << "shown as a voice session";

    chord.toggle();
    EXPECT_TRUE(runUntil([&] { return !capture().desktopIsListening(); }, 1));
    EXPECT_FALSE(capture().desktopContinuousListening());
    EXPECT_FALSE(surface.speechCaptureVoiceSessionActive());
}

TEST_F(ChatInputWiring, TheApplicationGoingInactivePausesDictationAndItsReturnResumesIt)
{
    grantSpeech();
    startDictation();
    clock.advance(seconds(0.15));
    ASSERT_TRUE(capture().desktopIsListening());
    launch([](DesktopInteractionController& interaction) {
        return interaction.suspendSpeechCaptureForInactiveAppIfNeeded();
    });
    ASSERT_TRUE(runUntil([&] {
        return !capture().desktopIsListening() &&
               model->settingsParts().status->statusMessage() ==
                   QStringLiteral("Voice input paused while Fablewisp is inactive");
    }));
    EXPECT_TRUE(model->desktopInteractionParts().desktopInteraction->desktopSpeechCapturePaused());

    launch([](DesktopInteractionController& interaction) {
        return interaction.resumeSpeechCaptureAfterAppBecomesActiveIfNeeded();
    });
    EXPECT_FALSE(model->desktopInteractionParts().desktopInteraction->desktopSpeechCapturePaused());
    clock.advance(seconds(0.15));
    EXPECT_TRUE(capture().desktopIsListening());
    EXPECT_EQ(capture().activeSpeechCaptureFocusSurface(), SpeechCaptureFocusSurface::overlay);
}

} // namespace
} // namespace plumora::testing
