#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatTurnPorts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCompanionDragSession.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCompanionHitRegion.h"
#include "PlumoraApp/Desktop/Interaction/DesktopTapPorts.h"
#include "PlumoraApp/Desktop/Interaction/PickupCommentarySession.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActions.h"
#include "PlumoraApp/ShellHosts/DesktopInteractionLifecycle.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class CompanionChatSessionController;
class CompanionConversationService;
class CompanionLandingReactions;
class PointerSource;
class RandomSource;
class CompanionSceneModel;
class MotivationalNoteCard;
class DesktopSpeechInput;
enum class SpeechCapturePresentation;
class DesktopChatModel;
class DesktopStageModel;
class EarlySpeechCoordinator;
class PlumoraDiagnosticsStore;
class PlumoraMemoryServicing;
class PlumoraShortTermMemoryServicing;
struct ChatProjections;
struct DesktopChatReplyTurn;
class DesktopRadialMenuPresentation;
class PokeSpamSession;

// The desktop figure's controller, as far as the desktop chat goes: one message of the user
// becomes one companion turn (gates, the recorded line, the engagement it counts for), and one
// reply task streams the answer into the transcript beat by beat, shows running tools, speaks
// the reply and ends in exactly one of completion, the user's stop, a failure line or a partial
// reply. It owns the conversation history the chat model is sent. Main thread.
class DesktopInteractionController : public QObject,
                                     public DesktopChatCompanionPort,
                                     public DesktopInteractionLifecycle,
                                     public DesktopStageActions
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h")
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Interaction/PokeSpamSession.h")
    // The line of the client tool running during a reply; empty when none runs.
    Q_PROPERTY(QString chatToolActivity READ chatToolActivityText NOTIFY desktopChatToolActivityChanged)
    // The figure has been thinking about a pending reply for a while.
    Q_PROPERTY(
        bool thinkingAnimationStarted READ thinkingAnimationStarted NOTIFY thinkingAnimationStartedAtChanged)

public:
    static constexpr auto diagnosticsCategory = "chat";
    // The companion id a turn is sent under when no pack is selected.
    static constexpr auto fallbackCompanionID = "zuva";
    static constexpr int maximumReleasedBeats = 8;
    static constexpr std::size_t historyWindow = 20;
    static constexpr double thinkingDelaySeconds = 1.5;

    // What the pointer reaches: taps, drags of the figure and the pickup commentary.
    struct PointerParts
    {
        // The platform's pointer, for following a press whose release was lost.
        const PointerSource* pointer = nullptr;
        RandomSource* random = nullptr;
        DesktopDragParts drag;
        CompanionLandingReactions* reactions = nullptr;
    };

    struct Parts
    {
        Clock& clock;
        DesktopChatModel& chat;
        DesktopStageModel& stage;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        CompanionSceneModel& scene;
        // None without the chat history's secrets: lines are shown but not stored.
        CompanionChatSessionController* session = nullptr;
        // None: every turn fails as not signed in.
        CompanionConversationService* conversation = nullptr;
        PlumoraMemoryServicing* memory = nullptr;
        PlumoraShortTermMemoryServicing* shortTermMemory = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        PointerParts pointer = {};
    };

    explicit DesktopInteractionController(Parts parts, QObject* parent = nullptr);
    ~DesktopInteractionController() override;

    // The later parts a turn reaches; each may stay unset.
    void setPorts(ChatTurnPorts ports) { m_ports = ports; }
    const ChatTurnPorts& ports() const { return m_ports; }

    const std::optional<QString>& desktopChatToolActivity() const { return m_toolActivity; }
    void setDesktopChatToolActivity(const std::optional<QString>& activity);
    QString chatToolActivityText() const { return m_toolActivity.value_or(QString()); }
    bool desktopChatUserStopRequested() const { return m_userStopRequested; }
    // Set by the voice session while it captures speech.
    VoiceSessionCapture voiceSessionCapture() const { return m_voiceSessionCapture; }
    void setVoiceSessionCapture(VoiceSessionCapture capture) { m_voiceSessionCapture = capture; }

    // The recent exchange the chat model is sent, oldest first.
    const std::vector<CompanionChatTurn>& conversationHistory() const { return m_conversationHistory; }
    void setConversationHistory(std::vector<CompanionChatTurn> history);
    const std::optional<QDateTime>& thinkingAnimationStartedAt() const
    {
        return m_thinkingAnimationStartedAt;
    }
    bool thinkingAnimationStarted() const { return m_thinkingAnimationStartedAt.has_value(); }

    // The turn. Sends `capturedMessage` (a recognised text), else the composer's draft, to the
    // companion; returns once the reply task runs, without waiting for the reply.
    QCoro::Task<> submitDesktopChat(std::optional<QString> capturedMessage);
    // Stops the pending reply: what arrived is kept, the rest is dropped.
    Q_INVOKABLE void stopDesktopChatGeneration();
    // The thinking pose, for a reply that has not begun to arrive after 1.5 s.
    void scheduleDeferredDesktopChatThinkingAnimation();

    // Reply text as it is shown and stored; none when nothing remains.
    std::optional<QString> sanitizedChatDisplayText(const QString& text) const;
    // Records reply text ("assistant") or a tool note ("tool_note") in the conversation of
    // `sessionToken`; without a user, a companion or a token only the transcript shows it.
    std::optional<QString> commitDesktopChatSegment(const QString& text, const QUuid& requestID,
                                                    std::uint64_t requestGeneration,
                                                    const std::optional<QUuid>& requestSessionToken);
    void commitDesktopChatToolNote(const QString& note, const QUuid& requestID,
                                   std::uint64_t requestGeneration,
                                   const std::optional<QUuid>& requestSessionToken);

    // The reply preview over the figure: a different text first archives the shown one into the
    // transcript; with a delay the new one is archived after it unless it changed meanwhile.
    void showDesktopReplyPreview(const QString& text, std::optional<Duration> archiveDelay);
    void scheduleDesktopReplyPreviewArchive(Duration after, bool archivingToTranscript);
    std::uint64_t desktopReplyPreviewGeneration() const { return m_replyPreviewGeneration; }

    // --- Clicks on the figure, the action menu, the composer and the radial buttons ---
    // (+Taps, +ActionMenu)
    Q_PROPERTY(plumora::DesktopRadialMenuPresentation* radialMenu READ radialMenu CONSTANT)
    Q_PROPERTY(plumora::PokeSpamSession* pokeSpam READ pokeSpamSession CONSTANT)
    // The mute button shows muted (voice responses off or the volume at 0.005 or below).
    Q_PROPERTY(bool desktopAudioMuted READ desktopAudioMuted NOTIFY desktopAudioMutedChanged)
    // The radial layer shows the profile button alone.
    Q_PROPERTY(bool radialMenuForGuest READ radialMenuForGuest NOTIFY radialMenuForGuestChanged)

public:
    static constexpr double primaryTapMinimumIntervalSeconds = 0.36;
    static constexpr double actionMenuHoldSeconds = 12;
    static constexpr double composerKeptHoldSeconds = 30;
    static constexpr double dismissedHoldSeconds = 1.4;
    static constexpr double secondaryTapWakeHoldSeconds = 1.2;
    static constexpr double composerOpenHoldSeconds = 30;
    static constexpr double composerClosedHoldSeconds = 6;

    // The later parts a click reaches; each may stay unset.
    void setTapPorts(DesktopTapPorts ports);
    const DesktopTapPorts& tapPorts() const { return m_tapPorts; }
    // The tray's menu panel, once the shell has one.
    void setMenuPanelHost(MenuPanelHost* menuPanel) { m_tapPorts.menuPanel = menuPanel; }
    PokeSpamSession& pokeSpam() const { return *m_pokeSpam; }
    PokeSpamSession* pokeSpamSession() const { return m_pokeSpam; }
    DesktopRadialMenuPresentation* radialMenu() const { return m_radialMenu; }
    const std::optional<QDateTime>& desktopPrimaryTapAcceptedAt() const { return m_primaryTapAcceptedAt; }

    // A primary click on the figure on the desktop: a reminder rest and the poke counter may take
    // it before it toggles the action menu.
    Q_INVOKABLE void handleDesktopPrimaryTap() override;
    // A secondary click: the menu panel (or the sign-in sheet for a guest).
    Q_INVOKABLE void handleDesktopSecondaryTap() override;
    Q_INVOKABLE void handleNotchPrimaryTap();
    Q_INVOKABLE void handleNotchSecondaryTap();
    Q_INVOKABLE void toggleDesktopActionMenu();
    // Closes the action menu, and the composer too unless it is open and to be kept.
    Q_INVOKABLE void dismissDesktopActionMenu(bool preservingChatComposer) override;
    Q_INVOKABLE void openDesktopChatComposer();
    Q_INVOKABLE void toggleDesktopChatComposer();
    // The menu button: the menu panel on its home tab.
    Q_INVOKABLE void openDesktopSharedMenuFromActionMenu();
    // Sends the companion from the desktop to the notch.
    Q_INVOKABLE void routeDesktopCompanionToNook();
    // The camera, mute and profile buttons.
    Q_INVOKABLE void openDesktopCameraCapture();
    // The desktop camera has no capture yet: nothing records, so nothing is stopped.
    bool isDesktopCameraRecording() const override { return false; }
    QCoro::Task<> stopDesktopCameraRecording(const QString& statusMessage, bool requestFocus) override;
    QCoro::Task<> handleDesktopCameraHardInterruption(const DesktopCameraInterruptionTexts& texts) override;
    Q_INVOKABLE void toggleDesktopAudioMuted();
    Q_INVOKABLE void openProfileEditorFromDesktop();
    bool desktopAudioMuted() const;
    bool radialMenuForGuest() const { return m_radialGuest; }
    // Re-reads what the radial layer shows (the mute state and the guest's form).
    void refreshRadialFacts();

    // What the stage's own handlers ask besides the clicks: the overlay window's input and
    // focus (through the shell's overlay host), and a presented gift's way to the desktop.
    // Equipping, integration offers, quest knocks and the narrator have no owner on this
    // desktop: nothing is equipped, offered, knocked or narrated, so those answer no and do
    // nothing.
    bool equipAccessory(const QString& accessoryID, const QString& packID,
                        const QString& variationID) override;
    void dismissCurrentIntegrationOffer() override {}
    void finishQuestKnockFromTap() override {}
    void requestNarratorSkip() override {}
    void syncOverlayInteractionMode() override;
    void ensurePresentedFriendGiftDeliveryIsDesktopAccessibleIfNeeded() override;
    void focusOverlayForDesktopInteraction() override { focusOverlay(); }

Q_SIGNALS:
    void desktopAudioMutedChanged();
    void radialMenuForGuestChanged();

private:
    void setUpTapHandling();
    bool companionFeaturesUnlocked() const;
    bool requireVisibleCompanionInteraction();
    bool interruptReminderSleep(bool wakeIfReady);
    void presentGate(const QString& message);
    void presentSecondaryTapGate();
    void openMenuPanel();
    void focusOverlay();
    void holdDesktopPosition();
    void clearCursorAttention();
    void openComposerFocused();
    void syncRadialMenu();

    DesktopTapPorts m_tapPorts;
    std::optional<QDateTime> m_primaryTapAcceptedAt;
    PokeSpamSession* m_pokeSpam = nullptr;
    DesktopRadialMenuPresentation* m_radialMenu = nullptr;
    bool m_audioMuted = false;
    bool m_radialGuest = false;
    // --- end of clicks and the action menu ---

public:
    // DesktopChatCompanionPort.
    QString companionName() const override;
    QList<DesktopChatBubble> desktopChatBubbles() const override;
    QString desktopChatDraft() const override;
    bool desktopConversationPending() const override;
    bool realtimeVoiceSessionActive() const override;
    bool isChatSessionSendEnabled() const override;
    QCoro::Task<> submitDesktopChat() override;

Q_SIGNALS:
    void desktopChatToolActivityChanged();
    void thinkingAnimationStartedAtChanged();
    void conversationHistoryChanged();

private:
    friend struct DesktopChatReplyTurn;

    // Submission.
    bool passesSessionGate();
    QCoro::Task<> bringListeningInLineWithBlockedSession();
    void recordUserMessage(const QString& visibleText);
    void applyEngagement(const QString& message);
    std::vector<CompanionChatTurn> preparedHistory() const;
    void startReply(std::shared_ptr<DesktopChatReplyTurn> turn);

    // The reply task (+ChatStream).
    QCoro::Task<> runReply(TaskContext context, std::shared_ptr<DesktopChatReplyTurn> turn);
    bool turnIsCurrent(const DesktopChatReplyTurn& turn) const;
    QCoro::Task<> handleToken(std::shared_ptr<DesktopChatReplyTurn> turn, QString text);
    void handleToolStarted(DesktopChatReplyTurn& turn, const QString& name);
    void handleToolFinished(DesktopChatReplyTurn& turn, const QString& name, bool success);
    QCoro::Task<> speakEarlyFirstSentence(std::shared_ptr<DesktopChatReplyTurn> turn);
    QCoro::Task<> finishReply(std::shared_ptr<DesktopChatReplyTurn> turn, std::exception_ptr error);
    QCoro::Task<> finishPartialReply(DesktopChatReplyTurn& turn, const std::exception_ptr& error);

    // Failures (+ChatFailure).
    QCoro::Task<> handleDesktopChatStreamError(std::exception_ptr error, const DesktopChatReplyTurn& turn);
    void handleChatFreeReplyFailure(const std::exception_ptr& error, const QString& companionID);
    void windDownPhasedActivityForConversation();

    // Stopping (+ChatStop).
    QCoro::Task<> performUserStopCleanup(const DesktopChatReplyTurn& turn);
    void commitLine(const QString& content, const QString& role, const std::optional<QUuid>& sessionToken,
                    bool fallbackEntersHistory);
    void applyProjections(ChatProjections projections);

    // Completion and speech (+ChatSpeech).
    QCoro::Task<> completeReply(std::shared_ptr<DesktopChatReplyTurn> turn);
    void recordReplyTail(const DesktopChatReplyTurn& turn, const QString& tailText);
    std::function<void()> makeReplyFinishedAction(bool restartListening, SpeechCaptureFocusSurface surface);
    QCoro::Task<> speakDesktopChatBeatChain(std::vector<QString> beats, QString fullResponse,
                                            std::uint64_t requestGeneration,
                                            std::optional<QString> requestPackID,
                                            CompanionAnimationPlayback basePlayback,
                                            CompanionConversationState state,
                                            std::function<void()> onAllFinished);
    QCoro::Task<> speakDesktopChatBeatChainClip(std::shared_ptr<const std::vector<QString>> beats,
                                                std::size_t index, QString fullResponse,
                                                std::uint64_t requestGeneration,
                                                std::optional<QString> requestPackID,
                                                CompanionAnimationPlayback basePlayback,
                                                CompanionConversationState state,
                                                std::function<void()> onAllFinished);
    QCoro::Task<bool> speak(QString text, std::uint64_t generation, std::optional<QString> packID,
                            CompanionAnimationPlayback basePlayback, CompanionConversationState state,
                            std::function<void()> onFinished);
    void startSpeechTask(const QString& name, std::function<QCoro::Task<>()> body);

    // Thinking (+ChatThinking).
    QCoro::Task<> runDeferredThinking(TaskContext context);
    void setThinkingAnimationStartedAt(const std::optional<QDateTime>& at);
    void cancelDeferredThinking();

    // Shared.
    std::optional<QString> stateUserKey() const;
    std::optional<QString> selectedPackID() const;
    bool chatAttachmentsEnabled() const;
    bool memoryEnabled() const;
    void setStatusMessage(const QString& message);
    void setPresenceMessage(const std::optional<QString>& message);
    void holdInteractionFor(double seconds);
    void setReplyPreviewMessage(const std::optional<QString>& message);
    QCoro::Task<> restartListeningIfStillOn(bool speechEnabled, SpeechCaptureFocusSurface surface);
    void record(PlumoraDiagnosticsLogLevel level, const QString& message, DiagnosticsMetadata metadata = {});
    void cancelActiveReplyStreamIfAbandoned();

    Parts m_parts;
    ChatTurnPorts m_ports;
    std::optional<QString> m_toolActivity;
    bool m_userStopRequested = false;
    VoiceSessionCapture m_voiceSessionCapture = VoiceSessionCapture::off;
    std::vector<CompanionChatTurn> m_conversationHistory;
    std::optional<QDateTime> m_thinkingAnimationStartedAt;
    std::uint64_t m_replyPreviewGeneration = 0;
    // The running reply, for cancelling its stream when its task is cancelled from outside.
    std::weak_ptr<DesktopChatReplyTurn> m_activeReply;
    TaskHandle m_thinkingDelayTask;

    // --- Speech input and the note on request (one block) ---
public:
    // The day's motivational note as the companion's answer, when the message asks for it
    // (quests enabled): shown on the note card, spoken, then dismissed. True when it took the
    // turn; the chat then sends nothing.
    bool presentMotivationalNoteIfRequested(const QString& message);
    // The note card (unset: the note is only spoken).
    void setMotivationalNoteCard(MotivationalNoteCard* card) { m_motivationalNoteCard = card; }
    // Hands-free speech input (see DesktopSpeechInput); unset, nothing listens.
    void setSpeechInput(DesktopSpeechInput* input) { m_speechInput = input; }
    QCoro::Task<> toggleSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                    SpeechCapturePresentation presentation);
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface focusSurface);
    QCoro::Task<> suspendSpeechCaptureForInactiveAppIfNeeded() override;
    QCoro::Task<> resumeSpeechCaptureAfterAppBecomesActiveIfNeeded() override;
    bool desktopSpeechCapturePaused() const;

private:
    MotivationalNoteCard* m_motivationalNoteCard = nullptr;
    DesktopSpeechInput* m_speechInput = nullptr;
    // --- end of the block ---

    // ---- The pointer: taps, drags of the figure, its hit mask and the pickup commentary ----
public:
    const PointerSource* pointerSource() const { return m_parts.pointer.pointer; }
    Clock& clock() const { return m_parts.clock; }

    // A primary or secondary click on the figure, from the interaction item; never during a
    // drag.
    Q_INVOKABLE void handleDesktopCompanionTap();
    Q_INVOKABLE void handleDesktopCompanionSecondaryTap();

    // The drag of the figure (DesktopCompanionDragSession); stage points, y down.
    void beginDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                          const QSizeF& avatarSize);
    void updateDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                           const QSizeF& avatarSize);
    void endDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                        const QSizeF& avatarSize);
    void cancelDesktopDrag(bool restoringIdlePose);
    DesktopCompanionDragSession& desktopDrag() { return m_desktopDrag; }
    PickupCommentarySession& pickupCommentary() { return m_pickupCommentary; }

    // The drawn figure's extent in unit coordinates of its render view, from its top-left
    // corner; none without a render view that holds a live hit mask.
    std::optional<QRectF> desktopFigureNormalizedBounds() const;
    DesktopCompanionSilhouetteMaskCache& silhouetteMasks() { return m_silhouetteMasks; }

Q_SIGNALS:
    void desktopCompanionPrimaryTapped();
    void desktopCompanionSecondaryTapped();

private:
    DesktopCompanionSilhouetteMaskCache m_silhouetteMasks;
    PickupCommentarySession m_pickupCommentary{{.clock = m_parts.clock,
                                                .stage = m_parts.stage,
                                                .status = m_parts.status,
                                                .companionName = [this] { return companionName(); },
                                                .random = m_parts.pointer.random,
                                                .reactions = m_parts.pointer.reactions}};
    DesktopCompanionDragSession m_desktopDrag{m_parts.clock, m_parts.stage,      m_parts.scene,
                                              m_parts.chat,  m_pickupCommentary, m_parts.pointer.drag};
    // ---- end of the pointer ----
};

} // namespace plumora
