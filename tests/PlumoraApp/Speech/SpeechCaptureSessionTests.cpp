#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/UnpaidRewards.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognitionControlling.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace plumora::testing {
namespace {

class ScriptedRecognizer final : public CompanionSpeechRecognitionControlling
{
public:
    void startListening(PartialHandler, LevelHandler, SessionEndedHandler) override {}
    QCoro::Task<std::optional<QString>> stopListening() override
    {
        ++stops;
        co_return transcript;
    }
    std::optional<QString> transcript;
    int stops = 0;
};

// What the desktop's speech input hears of a capture's end.
struct RecordingDesktop
{
    std::optional<QString> presence;
    int voiceCaptureEnded = 0;
};

class SpeechCaptureStop : public ::testing::Test
{
protected:
    SpeechCaptureStop()
    {
        QObject::connect(&session, &SpeechCaptureSession::presenceMessageDue, &session,
                         [this](const QString& message) { desktop.presence = message; });
        QObject::connect(&session, &SpeechCaptureSession::voiceSessionCaptureEnded, &session,
                         [this] { ++desktop.voiceCaptureEnded; });
    }

    // A capture from `surface` that lasted `seconds` on the clock.
    void capture(SpeechCaptureFocusSurface surface, double seconds)
    {
        session.noteSpeechCaptureStarted(surface);
        session.setDesktopSpeechInputLevel(0.6);
        clock.advance(std::chrono::milliseconds(qint64(seconds * 1000)));
    }
    std::optional<QString> stop(bool requestFocus, bool announce)
    {
        return waitForTaskResult(session.stopSpeechCapture(requestFocus, announce));
    }

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};
    AppStatusModel status{nullptr};
    // Ada signed in with Pip, so a voice session has a companion to credit.
    UserStateModel userState{
        {.clock = clock, .defaults = *defaults, .initialStateUserKey = QStringLiteral("ada")}};
    AppSettingsModel settings{{.defaults = *defaults}};
    SeededRandomSource random{3};
    UnpaidProgression unpaidProgression{clock, random, userState, settings};
    ProgressionModel& progression = unpaidProgression.progression;
    ScriptedRecognizer recognizer;
    RecordingDesktop desktop;
    SpeechCaptureSession session{{clock, chat, status, progression, &recognizer, nullptr}};
};

TEST_F(SpeechCaptureStop, TheRecognisedTextBecomesTheDraftAndTheCaptureEnds)
{
    chat.setDesktopChatDraft(QStringLiteral("typed before"));
    recognizer.transcript = QStringLiteral("hello there");
    capture(SpeechCaptureFocusSurface::overlay, 2.0);
    const auto generation = session.speechListeningRequestGeneration();

    EXPECT_EQ(stop(false, true), QStringLiteral("hello there"));
    EXPECT_EQ(recognizer.stops, 1);
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("hello there"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Captured your voice note"));
    EXPECT_EQ(desktop.presence, QStringLiteral("I caught that."));
    EXPECT_FALSE(session.desktopIsListening());
    EXPECT_EQ(session.desktopSpeechInputLevel(), 0);
    EXPECT_FALSE(session.activeSpeechCaptureStartedAt().has_value());
    EXPECT_FALSE(session.activeSpeechCaptureFocusSurface().has_value());
    EXPECT_FALSE(session.isCurrentListeningRequest(generation)) << "a start still in flight is dropped";
}

TEST_F(SpeechCaptureStop, NoTextLeavesTheDraftStatusAndBubbleAlone)
{
    chat.setDesktopChatDraft(QStringLiteral("typed before"));
    status.setStatusMessage(QStringLiteral("before"));
    capture(SpeechCaptureFocusSurface::overlay, 1.0);
    EXPECT_EQ(stop(false, true), std::nullopt);
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("typed before"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("before"));
    EXPECT_FALSE(desktop.presence.has_value());

    // Spaces are text: they replace the draft.
    recognizer.transcript = QStringLiteral("   ");
    capture(SpeechCaptureFocusSurface::overlay, 1.0);
    stop(false, false);
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("   "));
    EXPECT_FALSE(desktop.presence.has_value()) << "not announced";
}

TEST_F(SpeechCaptureStop, FocusGoesBackToTheChatFieldThatStartedTheCapture)
{
    const quint64 desktopToken = chat.desktopChatFocusToken();
    const quint64 menuToken = chat.menuChatFocusToken();
    capture(SpeechCaptureFocusSurface::menu, 1.0);
    stop(true, false);
    EXPECT_EQ(chat.menuChatFocusToken(), menuToken + 1);
    EXPECT_EQ(chat.desktopChatFocusToken(), desktopToken);

    capture(SpeechCaptureFocusSurface::overlay, 1.0);
    stop(false, false);
    EXPECT_EQ(chat.desktopChatFocusToken(), desktopToken) << "no focus asked";

    // No surface recorded: no focus either.
    stop(true, false);
    EXPECT_EQ(chat.desktopChatFocusToken(), desktopToken);
    EXPECT_EQ(chat.menuChatFocusToken(), menuToken + 1);
}

// The chat's collapsing composer stops the capture into the field that started it: that field
// takes the keyboard and what was heard is announced.
TEST_F(SpeechCaptureStop, StoppingIntoTheChatFieldFocusesItAndAnnouncesWhatWasHeard)
{
    const quint64 menuToken = chat.menuChatFocusToken();
    recognizer.transcript = QStringLiteral("hello there");
    capture(SpeechCaptureFocusSurface::menu, 1.0);

    waitForTask(session.stopCaptureIntoChatField());
    EXPECT_EQ(recognizer.stops, 1);
    EXPECT_EQ(chat.desktopChatDraft(), QStringLiteral("hello there"));
    EXPECT_EQ(chat.menuChatFocusToken(), menuToken + 1);
    EXPECT_EQ(desktop.presence, QStringLiteral("I caught that."));
    EXPECT_FALSE(session.desktopIsListening());
}

TEST_F(SpeechCaptureStop, SwitchingHandsFreeListeningOffEndsItsStateButNotTheCapture)
{
    session.setDesktopContinuousListening(true);
    chat.setDesktopChatComposerVoiceOrigin(true);
    session.setSuspendedSpeechCaptureFocusSurface(SpeechCaptureFocusSurface::menu);
    capture(SpeechCaptureFocusSurface::overlay, 1.0);
    const auto generation = session.speechListeningRequestGeneration();

    session.disableContinuousSpeechListening();
    EXPECT_FALSE(session.desktopContinuousListening());
    EXPECT_EQ(desktop.voiceCaptureEnded, 1);
    EXPECT_EQ(session.desktopSpeechInputLevel(), 0);
    EXPECT_FALSE(session.suspendedSpeechCaptureFocusSurface().has_value());
    EXPECT_FALSE(chat.desktopChatComposerVoiceOrigin());
    EXPECT_FALSE(session.isCurrentListeningRequest(generation));
    EXPECT_TRUE(session.desktopIsListening()) << "the recognizer is not stopped here";
    EXPECT_EQ(recognizer.stops, 0);

    // Already off: nothing observable changes, but a start in flight is still dropped.
    const auto again = session.speechListeningRequestGeneration();
    session.disableContinuousSpeechListening();
    EXPECT_FALSE(session.isCurrentListeningRequest(again));
}

// --- The voice session a capture is ---

TEST_F(SpeechCaptureStop, ACaptureIsCreditedAsAVoiceSessionOfItsRoundedSeconds)
{
    PlumoraFeatureFlags flags = settings.featureFlags();
    flags.quests = PlumoraFeatureAvailability::enabled;
    settings.setFeatureFlags(flags);
    userState.setSelectedPackID(QStringLiteral("pip"));
    const QTimeZone zone = QTimeZone::systemTimeZone();
    PlumoraMissionLedgerState ledger;
    ledger.dailyMissionSet = PlumoraDailyMissionSetState{
        .startOfDay = ReferenceDate(clock.now().toTimeZone(zone).date().startOfDay(zone)),
        .missions = {PlumoraMissionLedgerEntry{.id = QStringLiteral("talk-a-minute"),
                                               .feature = PlumoraV1MissionFeature::voiceConversation,
                                               .goalValue = 60}}};
    userState.setMissionLedgerStateByUserKey({{QStringLiteral("ada"), ledger}});
    const qint64 careBefore = userState.companionCareState(QStringLiteral("pip")).care;
    const auto voiceProgress = [&] {
        return userState.missionLedgerStateByUserKey()
            .at(QStringLiteral("ada"))
            .dailyMissionSet->missions.front()
            .progressValue;
    };

    capture(SpeechCaptureFocusSurface::overlay, 0.4);
    stop(false, false);
    EXPECT_EQ(voiceProgress(), 0) << "under half a second is no session";
    EXPECT_EQ(userState.companionCareState(QStringLiteral("pip")).care, careBefore);

    capture(SpeechCaptureFocusSurface::overlay, 29.5);
    stop(false, false);
    EXPECT_EQ(voiceProgress(), 30);
    EXPECT_EQ(userState.companionCareState(QStringLiteral("pip")).care, careBefore + 3);
}

} // namespace
} // namespace plumora::testing
