#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraApp/Voice/RealtimeVoiceActivityLine.h"
#include "PlumoraApp/Voice/RealtimeVoiceConversation.h"
#include "PlumoraApp/Voice/RealtimeVoiceMouth.h"
#include "PlumoraApp/Voice/RealtimeVoiceReplyBubbles.h"
#include "PlumoraApp/Voice/RealtimeVoiceSessionService.h"
#include "PlumoraApp/Voice/RealtimeVoiceSilenceWatchdog.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AppStatusModel;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionPromptIntegrations;
class CompanionSystemPromptSource;
class CompanionPlaybackModel;
class CompanionSpeechStateModel;
class CompanionChatSessionController;
class CompanionPack;
class CompanionDesktopActivityQueries;
class CompanionSceneModel;
class DesktopAutonomyController;
class DesktopChatModel;
class DesktopLocomotionController;
class DesktopStageModel;
class PlumoraShortTermMemoryServicing;
class PostHogAnalyticsService;
class PrivacyPermissions;
class ProgressionModel;
class RealtimeVoiceAuthProvider;
class RealtimeVoiceDescriptorBroker;
class RealtimeVoiceOnboardingHandoff;
class RealtimeVoicePrewarm;
class RealtimeVoiceTurns;
class TalkativenessModel;
class UserStateModel;
struct PlumoraFeatureFlags;

// The one realtime voice conversation with the selected companion: started and ended by the
// voice chord, on the held start descriptor (or one minted on the spot) with the companion's
// voice and a prompt of the backend's base prompt and the recent conversation. It shows the
// session's progress in the status line, writes what both said into the chat history, ends
// itself after 15 s of silence, credits the conversation to the companion's care, and keeps the
// next descriptor warm. Signing out or choosing another companion ends it. Main thread.
class RealtimeVoiceController : public QObject, public ChatTurnRealtimeVoice, public RealtimeVoiceConversation
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(bool listening READ isListening NOTIFY listeningChanged)
    Q_PROPERTY(bool speaking READ isSpeaking NOTIFY speakingChanged)
    Q_PROPERTY(double inputLevel READ inputLevel NOTIFY inputLevelChanged)

public:
    // Shown when a start fails for a reason the backend did not name.
    static constexpr auto genericStartFailure = "Couldn't start a voice session. Try again.";
    static constexpr auto cannotHearYou = "I can't hear you right now.";
    static constexpr auto sessionFailed = "Voice session failed";
    // A microphone level at least this high is speech that keeps the conversation open.
    static constexpr double speechActivityLevel = 0.35;

    struct Needs
    {
        RealtimeVoiceDescriptorBroker& broker;
        std::shared_ptr<RealtimeVoiceAuthProvider> provider;
        RealtimeVoicePrewarm& prewarm;
        AccessModel& access;
        CompanionSceneModel& companionScene;
        AppStatusModel& status;
        DesktopChatModel& chat;
        // Its presence line is cleared for the conversation.
        DesktopStageModel& desktopStage;
        // A seated or resting figure keeps its pose for the conversation, any other stops where
        // it is; a phased activity stands up for a reply and when the conversation ends.
        DesktopAutonomyController& autonomy;
        DesktopLocomotionController& locomotion;
        // Whether the conversation asks for the onboarding prompt, the question it answers, and
        // where the prompt's debug summary goes.
        RealtimeVoiceOnboardingHandoff& onboarding;
        // The figure whose mouth moves with the agent's words.
        CompanionPlaybackModel& playback;
        const CompanionAnimationResolution& resolution;
        CompanionConversationBeats& beats;
        CompanionSpeechStateModel& speechState;
        RealtimeVoiceTurns& turns;
        const UserStateModel& userState;
        const PlumoraFeatureFlags& features;
        // Whether the microphone may be used, asked before every start.
        PrivacyPermissions& permissions;
        // The partner companion family's packs (lower-case IDs): they always hold a voice
        // conversation, speak with `partnerVoiceID` (the agent's own voice when unset), move no
        // mouth with the words and listen where other packs would talk.
        std::vector<QString> partnerPackIDs;
        std::optional<QString> partnerVoiceID;
        // Credits a conversation that connected; may be null.
        ProgressionModel* progression = nullptr;
        // The recent conversation the agent continues; none without the chat history.
        CompanionChatSessionController* chatSession = nullptr;
        PlumoraShortTermMemoryServicing* shortTermMemory = nullptr;
        // The prompt's context lines: the connected cloud apps, the word of the day's language
        // and what the figure does.
        const CompanionPromptIntegrations& integrations;
        // The companion chat's own prompt, the base when the backend mints none.
        const CompanionSystemPromptSource& companionPrompt;
        const TalkativenessModel& talkativeness;
        const CompanionDesktopActivityQueries& activities;
        // Counts each conversation started; may be null.
        PostHogAnalyticsService* analytics = nullptr;
        // Whether a reply text fits one bubble over the companion's head.
        RealtimeVoiceReplyText::BubbleFit bubbleFits;
        // The conversation's audio, tools and recorder (see RealtimeVoiceSessionService).
        RealtimeVoiceSessionService::Needs session;
    };

    explicit RealtimeVoiceController(Needs needs, QObject* parent = nullptr);
    ~RealtimeVoiceController() override;

    // The whole seconds a connected conversation counts for, halves away from zero: under half
    // a second is no conversation.
    static qint64 creditedSeconds(qint64 milliseconds);

    // The pack has a voice the agent can speak with, or is a partner pack.
    static bool packSupportsRealtimeVoice(const CompanionPack* pack,
                                          const std::vector<QString>& partnerPackIDs);
    // The selected companion has a voice the agent can speak with.
    bool selectedPackSupportsRealtimeVoice() const;
    bool isPartnerPack(const QString& companionID) const override;
    // The beat a conversation state shows: a partner pack listens where others talk calmly.
    static CompanionConversationState shownConversationState(CompanionConversationState state,
                                                             bool partnerPack);

    // The chord: ends the conversation that is on, starts one with the selected companion
    // otherwise (or says the microphone cannot be used).
    void toggle();
    // Starts a conversation with `companionID`; silently nothing when the selected companion
    // is another, has no voice, or a conversation is already on.
    void start(const QString& companionID);
    // Ends the conversation or the start under way; nothing when neither.
    void end() override;
    // The microphone cannot be used: the user is told, and a conversation on ends.
    void handleMicUnavailable();
    // Tells a connected conversation's agent something new (not a turn of the user's); false
    // when no conversation is connected, so the caller tells the user another way.
    bool tellConnectedConversation(const QString& text);

    // From the start until the conversation ends or the start fails.
    bool isActive() const override { return m_active; }
    GenerationCounter::Value generation() const override { return m_starts.current(); }
    bool realtimeVoiceSessionActive() const override { return m_active; }
    // From the agent's first readiness to listen until the end.
    bool isConnected() const { return m_connected; }
    bool isListening() const { return m_listening; }
    // The companion's reply is playing.
    bool isSpeaking() const { return m_speaking; }
    bool isQuiet() const override { return !m_speaking && m_toolsInFlight < 1; }
    double inputLevel() const { return m_inputLevel; }
    RealtimeVoiceSessionService* service() const { return m_service.get(); }
    const RealtimeVoiceSilenceWatchdog& watchdog() const { return m_watchdog; }
    const RealtimeVoiceReplyBubbles& bubbles() const { return m_bubbles; }
    const RealtimeVoiceMouth& mouth() const { return m_mouth; }
    int toolsInFlight() const { return m_toolsInFlight; }

Q_SIGNALS:
    void activeChanged();
    void connectedChanged();
    void listeningChanged();
    void speakingChanged();
    void inputLevelChanged();
    // Everything the running conversation reports.
    void sessionEvent(const RealtimeVoiceSessionEvent& event);
    // Before the user is told that the microphone cannot be used.
    void microphoneUnavailable();
    // A start or conversation with `companionID` is over; `started` when it had connected.
    void sessionEnded(const QString& companionID, bool started);

private:
    struct StartRequest
    {
        GenerationCounter::Value generation = 0;
        QString companionID;
        QString displayName;
        bool usesOnboardingPrompt = false;
    };
    QCoro::Task<> runStart(StartRequest request);
    void failStart(const StartRequest& request, const std::optional<QString>& message);
    void launch(RealtimeVoiceStartDescriptor descriptor, const StartRequest& request,
                ElevenLabsAgentVoiceSession::ConnectTiming timing);
    QString assemblePrompt(const RealtimeVoiceStartDescriptor& descriptor, const StartRequest& request,
                           std::vector<CompanionChatTurn>& recentTurns) const;

    void updatePromptDebug(const StartRequest& request, const QString& stage,
                           const std::optional<CompanionAgentProfile>& profile);
    void prepareFigure();
    void handleEvent(const RealtimeVoiceSessionEvent& event, const QString& companionID,
                     const QString& displayName);
    void handleStatus(const ElevenLabsAgentVoiceSession::Status& status, const QString& companionID,
                      const QString& displayName);
    void endSoon();
    void updateConversationBeat(CompanionConversationState state, const std::optional<QString>& cueText);
    void clearSessionState(bool endedStartedSession);
    void creditConversation(const QDateTime& startedAt);
    void markActivity() { m_watchdog.markActivity(); }
    // Tells a connected conversation what the companion visibly does now, when that changed.
    void followCompanionActivity();

    void setActive(bool active);
    void setConnected(bool connected);
    void setListening(bool listening);
    void setSpeaking(bool speaking);
    void setInputLevel(double level);
    void journal(PlumoraDiagnosticsLogLevel level, const QString& message,
                 DiagnosticsMetadata metadata) const;

    Needs m_needs;
    bool m_active = false;
    bool m_connected = false;
    bool m_listening = false;
    bool m_speaking = false;
    double m_inputLevel = 0;
    int m_toolsInFlight = 0;
    std::optional<QDateTime> m_startedAt;
    // Whom the conversation is with; another companion selected ends it.
    QString m_companionID;
    GenerationCounter m_starts;
    std::unique_ptr<RealtimeVoiceSessionService> m_service;
    RealtimeVoiceSilenceWatchdog m_watchdog;
    RealtimeVoiceReplyBubbles m_bubbles;
    RealtimeVoiceMouth m_mouth;
    RealtimeVoiceActivityLine m_activityLine;
    SerialTask m_startTask;
};

} // namespace plumora
