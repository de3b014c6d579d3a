#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Desktop/Autonomy/ChatTurnAutonomy.h"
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

// What the desktop chat turn asks of the parts around it; the composition hands them over, and a
// missing one skips its steps.

// Whether a voice session is capturing the user's speech.
enum class VoiceSessionCapture { off, connecting, live };

// The figure's conversation animation.
class ChatTurnHost
{
public:
    virtual ~ChatTurnHost();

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

// Hands-free listening, which belongs to the desktop interaction above the turn (and sends the
// turn what it recognised): its part implements this itself.
class ChatTurnListening
{
public:
    virtual ~ChatTurnListening();
    // Starts listening again on `surface`. Never throws.
    virtual QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface surface) = 0;
};

// The day's quest knock, which may follow a reply that has been said.
class ChatTurnQuestKnock
{
public:
    virtual ~ChatTurnQuestKnock();
    // Today's knock would be presented now.
    virtual bool canPresentToday() = 0;
    // The user interacted with the companion; today's knock may come now.
    virtual void noteInteraction() = 0;
};

// The paper card the note of the day is held up on, which the reminders own.
class ChatTurnNoteCard
{
public:
    virtual ~ChatTurnNoteCard();
    // Shows `presenting` on the card now when given, and takes the card down `seconds` later
    // unless a newer scheduling or a click comes first.
    virtual void scheduleIdle(double seconds, std::optional<QString> presenting) = 0;
    virtual bool presenting() const = 0;
};

// The realtime voice conversation, built above the turn: while it holds the companion, the
// desktop chat neither listens nor sends.
class ChatTurnRealtimeVoice
{
public:
    virtual ~ChatTurnRealtimeVoice();
    virtual bool realtimeVoiceSessionActive() const = 0;
};

// The onboarding's hand-off, built above the turn: the line it seeded into the chat is what the
// model answers first.
class ChatTurnOnboardingSeed
{
public:
    virtual ~ChatTurnOnboardingSeed();
    // The companion line seeded at the hand-off; none when there is none.
    virtual std::optional<QString> seededChatPrompt() const = 0;
};

// The cloud integrations, built above the turn: the integration tools the model may be offered
// with the next typed message.
class ChatTurnIntegrations
{
public:
    virtual ~ChatTurnIntegrations();
    virtual QSet<QString> allowedComposioToolNames() = 0;
};

struct ChatTurnPorts
{
    ChatTurnHost* host = nullptr;
    // The note of the day is spoken without a card when absent.
    ChatTurnNoteCard* noteCard = nullptr;
};

} // namespace plumora
