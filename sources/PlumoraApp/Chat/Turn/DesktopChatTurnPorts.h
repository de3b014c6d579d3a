#pragma once

#include "PlumoraApp/Chat/ScreenContextPayload.h"
#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

class DesktopAutonomyController;

// What the desktop chat turn asks of the parts around it. Each interface belongs to a part that
// comes later (speech, voice input, autonomy, progression, quests, onboarding, tools); the hub
// hands over what exists, and a missing one skips its steps.

// Whether a voice session is capturing the user's speech.
enum class VoiceSessionCapture { off, connecting, live };

// Speech, listening, wake word and the figure's conversation animation.
class ChatTurnHost
{
public:
    virtual ~ChatTurnHost();

    // Speaks the line with lip sync on the desktop conversation surface, holding `basePlayback`
    // and the talking state while it plays. True when the line is playing: `onPlaybackFinished`
    // then runs when it ends. False when nothing plays; `onPlaybackFinished` never runs then.
    virtual QCoro::Task<bool> speakCompanionResponseIfAvailable(QString text, std::uint64_t requestGeneration,
                                                                std::optional<QString> requestPackID,
                                                                CompanionAnimationPlayback basePlayback,
                                                                CompanionConversationState state,
                                                                std::function<void()> onPlaybackFinished) = 0;
    virtual void stopCompanionSpeechPlayback(bool restoreVisualState) = 0;

    // Voice input.
    virtual bool realtimeVoiceSessionActive() const = 0;
    // The composer is hidden while the user talks to the companion.
    virtual bool desktopChatSuppressComposer() const = 0;
    virtual bool desktopContinuousListening() const = 0;
    virtual bool desktopIsListening() const = 0;
    virtual std::optional<SpeechCaptureFocusSurface> activeSpeechCaptureFocusSurface() const = 0;
    // Forgets the continuous listening's auto-submit task without cancelling it (it may be the
    // caller).
    virtual void dropContinuousSpeechAutoSubmitTask() = 0;
    virtual void disableContinuousSpeechListening() = 0;
    // Stops the capture and waits for it; what was captured is not needed. Never throws.
    virtual QCoro::Task<> stopSpeechCapture(bool requestFocusOnStop, bool announceCapture) = 0;
    // Never throws.
    virtual QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface surface) = 0;
    // Starts a new wake-word generation and brings wake-word listening in line. Never throws.
    virtual QCoro::Task<> resyncWakeWordListening() = 0;

    // The figure.
    virtual CompanionAnimationPlayback speakingPlayback() = 0;
    virtual CompanionAnimationPlayback chatReactionPlayback(const QString& userMessage,
                                                            const QString& companionResponse) = 0;
    // Plays the talking mouth and body for a reply without audio.
    virtual void startSilentDesktopConversationTalkingBeat(const QString& response,
                                                           CompanionConversationState state) = 0;
    // Ends the thinking overlay beat, only while it is the one playing.
    virtual void stopThinkingConversationBeat() = 0;
    // The thinking pose of a reply that keeps the user waiting: the overlay beat, or the pack's
    // thinking clip once, unless another feature owns the figure or it sits in a pose it must
    // first leave.
    virtual void playDeferredThinkingAnimation() = 0;
    // Another feature owns the figure's base during the conversation.
    virtual bool conversationBaseIsExternallyOwned() const = 0;
    // The figure is in a phased activity that plays its exit before a reply.
    virtual bool currentActivityWindsDownForConversationReply() const = 0;
};

// What a sent message counts for, and the features that react to its words.
class ChatTurnEngagement
{
public:
    virtual ~ChatTurnEngagement();
    // The party-music gag, naming and the tutorial quests look at the message.
    virtual void noteUserText(const QString& message) = 0;
    virtual void applyChatNamingDetection(const QString& message) = 0;
    virtual void applyChatQuestContentDetection(const QString& message, const QDateTime& now) = 0;
    // "meaningfulChat" care for the active progression companion; 1 XP when any care was gained.
    virtual void applyMeaningfulChatCare(const QDateTime& now) = 0;
    // The mission event of a message sent to the companion.
    virtual void recordCompanionMessageMission(const QDateTime& now) = 0;
    // The analytics event "message_sent".
    virtual void captureMessageSent(const QString& companionID, int messageLength) = 0;
    // Shows the day's motivational note when the message asks for motivation; true when shown.
    virtual bool presentMotivationalNoteIfRequested(const QString& message) = 0;
    // The day's quest knock.
    virtual bool questKnockCanPresentToday() const = 0;
    virtual void noteQuestKnockInteraction() = 0;
};

// The rest of the application as a turn sees it: gates, the user, the screen and the tools.
class ChatTurnContext
{
public:
    virtual ~ChatTurnContext();
    // The companion is there to talk to; when browser content hides it the status line says so.
    virtual bool requireVisibleCompanionInteraction() = 0;
    virtual bool companionFeaturesUnlocked() const = 0;
    virtual void presentRegistrationGate(const QString& message, bool revealMenu,
                                         bool dismissDesktopControls) = 0;
    // Ends a queued reminder's rest; true when the companion was resting for one.
    virtual bool interruptReminderSleepIfNeeded(bool wakeIfReady) = 0;
    // The state user key of the signed-in profile; none for a guest.
    virtual std::optional<QString> stateUserKey() const = 0;
    // The system prompt of the conversation with the selected companion.
    virtual QString companionConversationSystemPrompt() const = 0;
    // The active progression companion's id.
    virtual std::optional<QString> activeProgressionCompanionID() const = 0;
    virtual bool overlayShouldBeVisible() const = 0;
    // The screen picture when the message asks about the screen and screen questions are on.
    // Never throws.
    virtual QCoro::Task<std::optional<ScreenContextPayload>>
    captureScreenContextIfNeeded(QString message) = 0;
    // The integration tools the connected integrations allow.
    virtual QSet<QString> allowedComposioToolNames() const = 0;
    // A companion line the onboarding put into the chat.
    virtual std::optional<QString> seededChatPrompt() const = 0;
    // The lines of a running client tool and of its outcome.
    virtual QString toolProgressLabel(const QString& toolName) const = 0;
    virtual QString toolCompletedLabel(const QString& toolName) const = 0;
    virtual QString toolFailedLabel(const QString& toolName) const = 0;
};

struct ChatTurnPorts
{
    ChatTurnHost* host = nullptr;
    // Autonomy's part in a conversation: the notch presence, settling, the resting pose.
    DesktopAutonomyController* autonomy = nullptr;
    ChatTurnEngagement* engagement = nullptr;
    ChatTurnContext* context = nullptr;
};

} // namespace plumora
