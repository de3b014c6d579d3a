#pragma once

#include "PlumoraApp/Desktop/Autonomy/ChatTurnAutonomy.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

// What the desktop chat turn asks of the parts around it that are not below it; the composition
// hands them over.

// Whether a voice session is capturing the user's speech.
enum class VoiceSessionCapture { off, connecting, live };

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

} // namespace plumora
