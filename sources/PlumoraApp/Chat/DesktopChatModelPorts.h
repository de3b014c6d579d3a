#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionPack;

// What the desktop chat part asks of the companion part: the selected pack.
class DesktopChatCompanionSource
{
public:
    virtual ~DesktopChatCompanionSource();
    // The active companion's pack; null when none is selected.
    virtual const CompanionPack* selectedPack() const = 0;
};

// What the desktop chat part asks of the parts built above it, one owner each. The model holds them
// through the relays of `DesktopChatModelRelays.h`, which each owner's composition joins.

// The companion's speech: the notch phrase a chat reply leaves.
class DesktopChatNotchSpeaker
{
public:
    virtual ~DesktopChatNotchSpeaker();
    // The companion's room is drawn under the notch, where no phrase is said.
    virtual bool notchPhraseWithheld() const = 0;
    // Speaks the phrase in the notch unless a newer request or another pack took over. Never
    // throws.
    virtual QCoro::Task<> speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                                      std::optional<QString> requestPackID,
                                                      bool marksAmbientSpeechCooldownOnPlaybackStart) = 0;
};

// The companion's figure, when a conversation ends.
class DesktopChatConversationBeat
{
public:
    virtual ~DesktopChatConversationBeat();
    // Stops the conversation overlay beat whatever its state.
    virtual void endChatConversationBeat() = 0;
};

// The chat turn, when a conversation ends.
class DesktopChatTurnTools
{
public:
    virtual ~DesktopChatTurnTools();
    // The chat's tool activity shown beside the companion ends.
    virtual void clearDesktopChatToolActivity() = 0;
};

// Speech input, when the composer collapses.
class DesktopChatSpeechCapture
{
public:
    virtual ~DesktopChatSpeechCapture();
    virtual bool desktopIsListening() const = 0;
    virtual void disableContinuousSpeechListening() = 0;
    // Stops the running capture, focusing the chat field and announcing what was captured.
    // Never throws.
    virtual QCoro::Task<> stopCaptureIntoChatField() = 0;
};

} // namespace plumora
