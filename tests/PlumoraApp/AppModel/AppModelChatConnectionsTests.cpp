#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/BrowserAwarenessSummaries.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora::testing {
namespace {

// What the chat turn reads from the desktop and what the stage hands back, on the production
// composition over the Sim platform: a signed-in user with the generated pack chosen.
class ChatConnections : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
    }

    DesktopContextMonitor& context() { return *model->desktopAutonomyParts().desktopContext; }
    // The chat turn itself, with the prompt source it was handed.
    DesktopChatTurnController& turn() { return *model->chatTurnParts().turn; }
    QString systemPrompt() { return model->speechParts().systemPrompt->companionConversationSystemPrompt(); }

    // Brings a window of the process that started this test with this title to the front and
    // waits until the monitor applied it.
    void showWindow(const QString& bundle, const QString& application, const QString& title)
    {
        // A live process that is not this program, whose own windows never count.
        const auto pid = std::int32_t(::getppid());
        WindowListEntry window;
        window.windowID = 501;
        window.ownerProcessID = pid;
        window.ownerBundleIdentifier = bundle;
        window.ownerApplicationName = application;
        window.title = title;
        window.frame = QRectF(100, 100, 900, 700);
        static_cast<SimWindowListSource*>(platform.windowList.get())->setWindows({window});
        static_cast<SimApplicationMonitor*>(platform.applications.get())
            ->activate({bundle, application, bundle, pid, title});
        ASSERT_TRUE(waitUntil([&] {
            const auto& raw = context().latestBrowserAwarenessRawSnapshot();
            return raw && raw->frontmostWindowTitle && raw->frontmostWindowTitle->startsWith(title.left(8));
        }));
    }
};

// --- The system prompt's context lines ---

TEST_F(ChatConnections, ThePromptCarriesWhatTheUserIsDoingOnlyWhileSharingIsOn)
{
    context().startContextMonitoring();
    showWindow(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
               QStringLiteral("groceries.txt"));
    const auto& last = model->companionParts().companionScene->state().lastContext;
    ASSERT_TRUE(last);
    const QString summary = BrowserAwarenessSummaries::contextSummary(last);
    ASSERT_TRUE(summary.contains(QStringLiteral("groceries.txt"))) << summary.toStdString();
    ASSERT_FALSE(context().contextReferencePoints().empty());

    clock.advance(std::chrono::minutes(3));
    const QString shared = systemPrompt();
    EXPECT_TRUE(shared.contains(QStringLiteral("Current visible context: ") + summary +
                                QStringLiteral(".\nRecent activity: groceries.txt for about 3 minute(s).")))
        << shared.toStdString();

    model->settingsParts().settings->setCloudContextSharingEnabled(false);
    const QString hidden = systemPrompt();
    EXPECT_TRUE(hidden.contains(
        QStringLiteral("Current visible context: Hidden because cloud context sharing is turned off.\n"
                       "Recent activity: Hidden until the user enables cloud context sharing.")));
    EXPECT_FALSE(hidden.contains(QStringLiteral("groceries")));
}

// --- The screen picture of a question about the screen ---

class ScreenQuestions : public ChatConnections
{
protected:
    void SetUp() override
    {
        ChatConnections::SetUp();
        auto* capture = static_cast<SimScreenCaptureSource*>(platform.screenCapture.get());
        capture->setContent({{CaptureDisplay{"main", {0, 0, 1600, 1000}, 1}}, {}});
        capture->setDisplayColor("main", Qt::blue);
        ScreenInfo screen;
        screen.name = QStringLiteral("main");
        screen.frame = screen.visibleFrame = QRectF(0, 0, 1600, 1000);
        screen.isMain = true;
        static_cast<SimScreenProvider*>(platform.screens.get())->setScreens({screen});
        static_cast<SimPointerSource*>(platform.pointer.get())->moveTo({200, 200});
        static_cast<SimPrivacyPermissionBackend&>(platform.permissions->backend())
            .setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
    }

    std::optional<ScreenContextPayload> ask(const char* question)
    {
        return waitForTaskResult(turn().captureScreenContextIfNeeded(QString::fromUtf8(question)));
    }
};

TEST_F(ScreenQuestions, AQuestionAboutTheScreenTakesItsPictureWhileTheFeatureIsOn)
{
    const auto picture = ask("What is on my screen?");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->mediaType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(picture->widthPx, 1280);
    EXPECT_EQ(picture->displayFrame, QRectF(0, 0, 1600, 1000));

    EXPECT_FALSE(ask("Tell me a joke"));
    configuration.featureFlags.screenAwareQA = PlumoraFeatureAvailability::visibleDisabled;
    EXPECT_FALSE(ask("What is on my screen?"));
}

TEST_F(ScreenQuestions, APageTheBrowserPolicyHidesIsNeverTaken)
{
    context().startContextMonitoring();
    showWindow(QStringLiteral("firefox-esr"), QStringLiteral("Firefox"),
               QStringLiteral("Pornhub — Mozilla Firefox"));
    ASSERT_TRUE(context().browserAwarenessSuppressesOverlay());
    EXPECT_FALSE(ask("What is on my screen?"));
}

// --- The name the user gave the companion ---

TEST_F(ChatConnections, TheNameTheUserGaveReachesWhatNamesTheCompanion)
{
    const QString packID = model->companionParts().companionScene->selectedPack()->id();
    model->chatParts().companionIdentity->setCustomCompanionName(QStringLiteral("Biscuit"),
                                                                 QStringLiteral("user-1"), packID);

    // The desktop parts read the name from the desktop chat.
    const DesktopChatModel& desktopChat = *model->companionParts().desktopChat;
    EXPECT_EQ(desktopChat.companionName(), QStringLiteral("Biscuit"));
    EXPECT_EQ(model->speechParts().speechController->companionName(), QStringLiteral("Biscuit"));
    EXPECT_TRUE(systemPrompt().startsWith(QStringLiteral("You are Biscuit,")));

    // Another user sees the pack's own name.
    PlumoraUserProfile other{.id = QStringLiteral("user-2"), .isAuthenticated = true};
    model->stateParts().access->setUserProfile(other);
    EXPECT_EQ(desktopChat.companionName(),
              model->companionParts().companionScene->selectedPack()->displayName());
}

// --- What the stage's own handlers ask ---

TEST_F(ChatConnections, AClickOnTheStageFigureReachesTheDesktopInteraction)
{
    DesktopInteractionController& interaction = *model->desktopInteractionParts().desktopInteraction;
    ASSERT_FALSE(interaction.desktopPrimaryTapAcceptedAt());
    model->desktopSubsystemParts().stage->desktopStageState->primaryTap();
    EXPECT_EQ(interaction.desktopPrimaryTapAcceptedAt(), clock.now());
}

// --- The desktop chat's own steps ---

TEST_F(ChatConnections, CollapsingTheComposerWhileListeningStopsTheCaptureAndRefocusesTheField)
{
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    chat.setDesktopChatExpanded(true);
    capture.setDesktopContinuousListening(true);
    capture.noteSpeechCaptureStarted(SpeechCaptureFocusSurface::overlay);
    const quint64 focusBefore = chat.desktopChatFocusToken();

    chat.setDesktopChatExpanded(false);

    EXPECT_FALSE(capture.desktopContinuousListening());
    ASSERT_TRUE(waitUntil([&] { return !capture.desktopIsListening(); }));
    EXPECT_FALSE(capture.activeSpeechCaptureStartedAt());
    EXPECT_EQ(chat.desktopChatFocusToken(), focusBefore + 1) << "the chat field takes the keyboard back";
}

TEST_F(ChatConnections, AnEndedConversationClearsTheToolNoteAndStopsTheBeat)
{
    CompanionConversationBeats& beats = *model->companionParts().animationParts->conversation();
    ASSERT_TRUE(beats.startConversationOverlayBeat(CompanionConversationState::thinking, std::nullopt));
    turn().toolActivity().setActivity(QStringLiteral("Looking it up"));

    model->companionParts().desktopChat->invalidateActiveConversation();

    EXPECT_FALSE(turn().toolActivity().activity());
    EXPECT_FALSE(beats.conversationBeatState());
}

// --- The chat history on this computer ---

class ChatHistoryOnThisComputer : public CompanionWiring
{
protected:
    void SetUp() override
    {
        AppModelEnvironment env = environment();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
    }
    void TearDown() override
    {
        model.reset();
        CompanionWiring::TearDown();
    }

    SimSecretStore chatHistorySecrets;
};

TEST_F(ChatHistoryOnThisComputer, SealedChunksWithoutTheirKeyKeepTheKeychainFromMakingANewOne)
{
    const QString folder =
        model->chatParts().chatHistoryDisk->historyRoot() + QStringLiteral("/someone/pebble");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile chunk(folder + QStringLiteral("/0.json.enc"));
    ASSERT_TRUE(chunk.open(QIODevice::WriteOnly));
    chunk.write("sealed under a key this store lost");
    chunk.close();

    EXPECT_EQ(waitForTaskResult(model->chatParts().chatHistoryKeychain->encryptionKey()), std::nullopt)
        << "a new key would leave the sealed chunks unreadable for good";
    EXPECT_FALSE(chatHistorySecrets.rawEntry(QString::fromLatin1(ChatHistoryKeychain::encryptionKeyAccount)));
}

// --- The browser agent's runs on the desktop ---

// With a chat history to keep the note in.
class BrowserAgentNotes : public CompanionWiring
{
protected:
    void SetUp() override
    {
        AppModelEnvironment env = environment();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
        signIn();
        selectAndLoad(pebblePack());
    }
    void TearDown() override
    {
        model.reset();
        CompanionWiring::TearDown();
    }

    SimSecretStore chatHistorySecrets;
};

TEST_F(BrowserAgentNotes, ARunsResearchNoteReachesTheCompanionChat)
{
    const QString note = QStringLiteral("Three bakeries open on Sunday near the station.");
    // The note joins the chat once the companion's transcript has loaded.
    ASSERT_TRUE(waitUntil([&] { return model->chatParts().chatSession->isSendEnabled(); }));

    Q_EMIT model->browserParts().session->researchNoteWritten(note);

    const std::vector<DesktopChatBubble>& bubbles = model->companionParts().desktopChat->desktopChatBubbles();
    ASSERT_FALSE(bubbles.empty());
    EXPECT_TRUE(bubbles.back().text.contains(note)) << bubbles.back().text.toStdString();
}

TEST_F(ChatConnections, ARunsOutcomeLineIsSaidOnTheDesktop)
{
    const QString line = QStringLiteral("I found your bakeries!");

    Q_EMIT model->browserParts().session->outcomeAnnounced(QString(), QString(), false, line);

    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              std::optional<QString>(line));
}

TEST_F(ChatConnections, TheStagesAgentDotFollowsTheSessionsPhase)
{
    DesktopCompanionStageState& stageState = *model->desktopSubsystemParts().stage->desktopStageState;
    BrowserAgentSession& session = *model->browserParts().session;
    ASSERT_FALSE(session.showsActivity());
    const QVariantList table = stageState.layerTable();
    const auto dot = std::find_if(table.begin(), table.end(), [](const QVariant& row) {
        return row.toMap().value(QStringLiteral("slot")) == QStringLiteral("browserActivityDot");
    });
    ASSERT_NE(dot, table.end());
    EXPECT_EQ(dot->toMap().value(QStringLiteral("model")).value<QObject*>(), &session);

    Q_EMIT session.phaseChanged();

    EXPECT_FALSE(stageState.mountedLayers().contains(QStringLiteral("browserActivityDot")))
        << "an idle session shows no dot";
}

} // namespace
} // namespace plumora::testing
