#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Chat/ScreenContextPayload.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReply.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyCompletion.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyPreview.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplySpeech.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatThinkingDelay.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatToolActivity.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTranscript.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnContext.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraApp/Desktop/Chat/DesktopMotivationalNoteAnswer.h"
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
class CompanionActivityWindDown;
class CompanionChatReactionChoice;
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
class SpeechCaptureControl;
class CompanionReplyBeats;
class CompanionReplySpeaker;
class CompanionSpeakingPose;
class UserStateModel;
struct ChatProjections;
struct DesktopChatReplyTurn;

// The desktop chat turn: one message of the user becomes one companion turn (gates, the
// recorded line, the analytics event it counts for, the screen picture a question about the
// screen takes), and its reply part streams the answer into the transcript, shows running tools,
// speaks the reply and ends in exactly one of completion, the user's stop, a failure line or a
// partial reply. Its other parts keep the transcript and the recent exchange the chat model is
// sent, the reply preview, the reply's speech, the thinking delay, and answer a request for the
// note of the day. Main thread.
class DesktopChatTurnController : public QObject,
                                  public DesktopChatCompanionPort,
                                  public DesktopChatReplyStop,
                                  public DesktopChatTurnTools
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    // The companion id a turn is sent under when no pack is selected.
    static constexpr auto fallbackCompanionID = "zuva";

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
        ChatTurnAutonomy& autonomy;
        // The quest knock, the voice conversation, the onboarding, the cloud integrations and
        // hands-free listening, built above the turn: relays they join
        // (DesktopChatTurnRelays.h). While none is joined, a reply tells no knock, no voice
        // conversation is on, nothing is seeded, no integration tool is offered and a turn never
        // listens again.
        ChatTurnQuestKnock& questKnock;
        const ChatTurnRealtimeVoice& realtimeVoice;
        const ChatTurnOnboardingSeed& onboardingSeed;
        ChatTurnIntegrations& integrations;
        ChatTurnListening& listening;
        // The microphone: whether it listens, and its stop.
        SpeechCaptureControl& capture;
        // The companion's speech.
        CompanionReplySpeaker& speaker;
        // The figure: its conversation beats, the pose a line is said over, the reaction a reply
        // is said over, and whether its activity gives way to the reply.
        CompanionReplyBeats& beats;
        CompanionSpeakingPose& speakingPose;
        const CompanionChatReactionChoice& chatReactions;
        const CompanionActivityWindDown& activityWindDown;
        // The note of the day is spoken without a card when absent.
        ChatTurnNoteCard* noteCard = nullptr;
    };

    explicit DesktopChatTurnController(Parts parts, QObject* parent = nullptr);
    ~DesktopChatTurnController() override;

    SpeechCaptureControl& capture() const { return m_context.capture(); }
    CompanionReplySpeaker& speaker() const { return m_context.speaker(); }
    ChatTurnAutonomy& autonomy() const { return m_context.autonomy(); }
    CompanionReplyBeats& beats() const { return m_context.beats(); }
    ChatTurnNoteCard* noteCard() const { return m_parts.noteCard; }

    // Set by the voice session while it captures speech.
    VoiceSessionCapture voiceSessionCapture() const { return m_voiceSessionCapture; }
    void setVoiceSessionCapture(VoiceSessionCapture capture)
    {
        if (m_voiceSessionCapture == capture)
            return;
        m_voiceSessionCapture = capture;
        Q_EMIT voiceSessionCaptureChanged();
    }

    // The transcript's lines and the recent exchange the chat model is sent.
    DesktopChatTranscript& transcript() { return m_transcript; }
    const DesktopChatTranscript& transcript() const { return m_transcript; }
    // The thinking pose of a reply that has not begun to arrive after a moment.
    DesktopChatThinkingDelay& thinking() { return m_thinking; }
    const DesktopChatThinkingDelay& thinking() const { return m_thinking; }
    // The client tool running during a reply, and the labels of its lines.
    DesktopChatToolActivity& toolActivity() { return m_toolActivity; }
    const DesktopChatToolActivity& toolActivity() const { return m_toolActivity; }
    // A chat's conversation ended: its tool line goes.
    void clearDesktopChatToolActivity() override { m_toolActivity.clear(); }

    // The running reply.
    const DesktopChatReply& reply() const { return m_reply; }

    // The turn. Sends `capturedMessage` (a recognised text), else the composer's draft, to the
    // companion; returns once the reply task runs, without waiting for the reply.
    QCoro::Task<> submitDesktopChat(std::optional<QString> capturedMessage);
    // Stops the pending reply: what arrived is kept, the rest is dropped.
    Q_INVOKABLE void stopDesktopChatGeneration() override { m_reply.stop(); }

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

private:
    bool passesSessionGate();
    QCoro::Task<> bringListeningInLineWithBlockedSession();
    void applyEngagement(const QString& message);
    std::vector<CompanionChatTurn> preparedHistory() const;

    Parts m_parts;
    DesktopChatTurnContext m_context;
    VoiceSessionCapture m_voiceSessionCapture = VoiceSessionCapture::off;
    DesktopChatToolActivity m_toolActivity;
    DesktopChatTranscript m_transcript;
    DesktopChatReplyPreview m_replyPreview;
    DesktopChatReplySpeech m_replySpeech;
    DesktopChatThinkingDelay m_thinking;
    DesktopMotivationalNoteAnswer m_motivationalNote;
    DesktopChatReplyCompletion m_completion;
    DesktopChatReply m_reply;
};

} // namespace plumora
