#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Chat/ScreenContextPayload.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplyPreview.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplySpeech.h"
#include "PlumoraApp/Chat/Turn/DesktopChatThinkingDelay.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTranscript.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTurnPorts.h"
#include "PlumoraApp/Chat/Turn/DesktopMotivationalNoteAnswer.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AccessModel;
class AccountModel;
class AppSettingsModel;
class AppStatusModel;
class CompanionChatSessionController;
class CompanionConversationService;
class CompanionSceneModel;
class CompanionSystemPromptSource;
class DesktopChatModel;
class DesktopInteractionGuard;
class DesktopOverlayPlacement;
class DesktopStageModel;
class MacAgentToolCatalog;
class PlacementModel;
class PlumoraDiagnosticsStore;
class PlumoraMemoryServicing;
class PlumoraShortTermMemoryServicing;
class PostHogAnalyticsService;
class ProgressionModel;
class CompanionChatNaming;
class ChatQuestContentDetection;
struct PlumoraFeatureFlags;
class ScreenContextCapture;
class UserStateModel;
struct ChatProjections;
struct DesktopChatReplyTurn;

// The desktop chat turn: one message of the user becomes one companion turn (gates, the
// recorded line, the analytics event it counts for), and one reply task streams the answer into the
// transcript beat by beat, shows running tools, speaks the reply and ends in exactly one of
// completion, the user's stop, a failure line or a partial reply. Its parts keep the transcript
// and the recent exchange the chat model is sent, the reply preview, the reply's speech, the
// thinking delay, and answer a request for the note of the day. Main thread.
class DesktopChatTurnController : public QObject, public DesktopChatCompanionPort
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The line of the client tool running during a reply; empty when none runs.
    Q_PROPERTY(QString chatToolActivity READ chatToolActivityText NOTIFY desktopChatToolActivityChanged)

public:
    static constexpr auto diagnosticsCategory = "chat";
    // The companion id a turn is sent under when no pack is selected.
    static constexpr auto fallbackCompanionID = "zuva";
    static constexpr int maximumReleasedBeats = 8;

    struct Parts
    {
        Clock& clock;
        DesktopChatModel& chat;
        DesktopStageModel& stage;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        CompanionSceneModel& scene;
        // The gates a message passes: the companion visible, its features unlocked (else the
        // account's registration gate), no reminder's rest to end first.
        DesktopInteractionGuard& guard;
        AccessModel& access;
        AccountModel& account;
        PlacementModel& placement;
        // The signed-in user's state key and progression companion.
        const UserStateModel& userState;
        // Each message is a care action and counts for the day's missions.
        ProgressionModel& progression;
        // Each message may name the companion or the user, and may satisfy a quest.
        CompanionChatNaming& naming;
        ChatQuestContentDetection& questContent;
        const CompanionSystemPromptSource& prompt;
        // A screen picture is dropped once the overlay no longer shows.
        const DesktopOverlayPlacement& overlay;
        // `screenAwareQA` decides whether a question about the screen takes its picture.
        const PlumoraFeatureFlags& features;
        // None: no question takes a screen picture.
        ScreenContextCapture* screen = nullptr;
        // None without the chat history's secrets: lines are shown but not stored.
        CompanionChatSessionController* session = nullptr;
        // None: every turn fails as not signed in.
        CompanionConversationService* conversation = nullptr;
        PlumoraMemoryServicing* memory = nullptr;
        PlumoraShortTermMemoryServicing* shortTermMemory = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // The "message_sent" event of every message; none without analytics.
        PostHogAnalyticsService* analytics = nullptr;
        // The figure's side of a turn and autonomy's part in it; the quest knock comes later.
        ChatTurnPorts ports;
    };

    explicit DesktopChatTurnController(Parts parts, QObject* parent = nullptr);
    ~DesktopChatTurnController() override;

    const ChatTurnPorts& ports() const { return m_ports; }
    // The quest knock, built above the turn; unset, a reply tells no knock.
    void setQuestKnock(ChatTurnQuestKnock* knock) { m_ports.questKnock = knock; }
    // Hands-free listening, built above the turn; unset, a turn never listens again.
    void setListening(ChatTurnListening& listening) { m_listening = &listening; }
    ChatTurnListening* listening() const { return m_listening; }
    // The voice conversation, built above the turn; unset (null), none is ever on.
    void setRealtimeVoice(const ChatTurnRealtimeVoice* voice) { m_realtimeVoice = voice; }
    // The onboarding, built above the turn; unset (null), nothing is seeded.
    void setOnboardingSeed(const ChatTurnOnboardingSeed* seed) { m_onboardingSeed = seed; }
    const ChatTurnOnboardingSeed* onboardingSeed() const { return m_onboardingSeed; }
    // The cloud integrations, built above the turn; null again before they go.
    void setIntegrations(ChatTurnIntegrations* integrations) { m_integrations = integrations; }

    const std::optional<QString>& desktopChatToolActivity() const { return m_toolActivity; }
    void setDesktopChatToolActivity(const std::optional<QString>& activity);
    QString chatToolActivityText() const { return m_toolActivity.value_or(QString()); }
    bool desktopChatUserStopRequested() const { return m_userStopRequested; }
    // Set by the voice session while it captures speech.
    VoiceSessionCapture voiceSessionCapture() const { return m_voiceSessionCapture; }
    void setVoiceSessionCapture(VoiceSessionCapture capture)
    {
        if (m_voiceSessionCapture == capture)
            return;
        m_voiceSessionCapture = capture;
        Q_EMIT voiceSessionCaptureChanged();
    }

    // Where the tool notes' labels come from: the tools the conversation declares; none when no
    // tools are declared (a note then names the tool).
    const MacAgentToolCatalog* toolCatalog() const;

    // The transcript's lines and the recent exchange the chat model is sent.
    DesktopChatTranscript& transcript() { return m_transcript; }
    const DesktopChatTranscript& transcript() const { return m_transcript; }
    // The thinking pose of a reply that has not begun to arrive after a moment.
    DesktopChatThinkingDelay& thinking() { return m_thinking; }
    const DesktopChatThinkingDelay& thinking() const { return m_thinking; }

    // The turn. Sends `capturedMessage` (a recognised text), else the composer's draft, to the
    // companion; returns once the reply task runs, without waiting for the reply.
    QCoro::Task<> submitDesktopChat(std::optional<QString> capturedMessage);
    // Stops the pending reply: what arrived is kept, the rest is dropped.
    Q_INVOKABLE void stopDesktopChatGeneration();

    // The screen picture when `message` asks about the screen and screen questions are on; none
    // without a screen capture. Never throws.
    QCoro::Task<std::optional<ScreenContextPayload>> captureScreenContextIfNeeded(QString message);
    ScreenContextCapture* screenContext() const { return m_parts.screen; }

    // The reply preview over the figure, which other lines the companion says share.
    DesktopChatReplyPreview& replyPreview() { return m_replyPreview; }

    // The day's motivational note, when a message asks for it.
    DesktopMotivationalNoteAnswer& motivationalNote() { return m_motivationalNote; }
    // DesktopChatCompanionPort.
    QString companionName() const override;
    QList<DesktopChatBubble> desktopChatBubbles() const override;
    QString desktopChatDraft() const override;
    bool desktopConversationPending() const override;
    bool realtimeVoiceSessionActive() const override;
    bool isChatSessionSendEnabled() const override;
    QCoro::Task<> submitDesktopChat() override;

Q_SIGNALS:
    // Every message the user sends, before anything reads it (the party music listens).
    void userTextSubmitted(const QString& text);
    void voiceSessionCaptureChanged();
    void desktopChatToolActivityChanged();

private:
    friend struct DesktopChatReplyTurn;

    // Submission.
    bool passesSessionGate();
    QCoro::Task<> bringListeningInLineWithBlockedSession();
    void applyEngagement(const QString& message);
    std::vector<CompanionChatTurn> preparedHistory() const;
    void startReply(std::shared_ptr<DesktopChatReplyTurn> turn);

    // The reply task (+Stream).
    QCoro::Task<> runReply(TaskContext context, std::shared_ptr<DesktopChatReplyTurn> turn);
    bool turnIsCurrent(const DesktopChatReplyTurn& turn) const;
    QCoro::Task<> handleToken(std::shared_ptr<DesktopChatReplyTurn> turn, QString text);
    void handleToolStarted(DesktopChatReplyTurn& turn, const QString& name);
    void handleToolFinished(DesktopChatReplyTurn& turn, const QString& name, bool succeeded);
    QCoro::Task<> finishReply(std::shared_ptr<DesktopChatReplyTurn> turn, std::exception_ptr error);
    QCoro::Task<> finishPartialReply(DesktopChatReplyTurn& turn, const std::exception_ptr& error);

    // Failures (+Failure).
    QCoro::Task<> handleDesktopChatStreamError(std::exception_ptr error, const DesktopChatReplyTurn& turn);
    void handleChatFreeReplyFailure(const std::exception_ptr& error, const QString& companionID);
    void windDownPhasedActivityForConversation();

    // Stopping (+Stop).
    QCoro::Task<> performUserStopCleanup(const DesktopChatReplyTurn& turn);

    // Completion (+Completion).
    QCoro::Task<> completeReply(std::shared_ptr<DesktopChatReplyTurn> turn);
    void recordReplyTail(const DesktopChatReplyTurn& turn, const QString& tailText);
    std::function<void()> makeReplyFinishedAction(bool restartListening, SpeechCaptureFocusSurface surface);
    // A task of the turn's that nothing waits for (memory upkeep, a listening restart).
    void startDetachedTask(const QString& name, std::function<QCoro::Task<>()> body);

    // Shared.
    std::optional<QString> stateUserKey() const;
    std::optional<QString> selectedPackID() const;
    bool chatAttachmentsEnabled() const;
    bool memoryEnabled() const;
    void setStatusMessage(const QString& message);
    void setPresenceMessage(const std::optional<QString>& message);
    void holdInteractionFor(double seconds);
    QCoro::Task<> restartListeningIfStillOn(bool speechEnabled, SpeechCaptureFocusSurface surface);
    QCoro::Task<> startListening(SpeechCaptureFocusSurface surface);
    void record(PlumoraDiagnosticsLogLevel level, const QString& message, DiagnosticsMetadata metadata = {});
    void cancelActiveReplyStreamIfAbandoned();

    Parts m_parts;
    ChatTurnPorts m_ports;
    ChatTurnListening* m_listening = nullptr;
    const ChatTurnRealtimeVoice* m_realtimeVoice = nullptr;
    const ChatTurnOnboardingSeed* m_onboardingSeed = nullptr;
    ChatTurnIntegrations* m_integrations = nullptr;
    std::optional<QString> m_toolActivity;
    bool m_userStopRequested = false;
    VoiceSessionCapture m_voiceSessionCapture = VoiceSessionCapture::off;
    // The running reply, for cancelling its stream when its task is cancelled from outside.
    std::weak_ptr<DesktopChatReplyTurn> m_activeReply;
    DesktopChatTranscript m_transcript;
    DesktopChatReplyPreview m_replyPreview;
    DesktopChatReplySpeech m_replySpeech;
    DesktopChatThinkingDelay m_thinking;
    DesktopMotivationalNoteAnswer m_motivationalNote;
};

} // namespace plumora
