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

// What the desktop chat part asks of the parts built above it: the speech, the companion's
// conversation beat and the chat turn. The model holds them through `DesktopChatHooksRelay`, which
// the chat turn's composition joins.
class DesktopChatHooks
{
public:
    virtual ~DesktopChatHooks();
    // Speaks the phrase in the notch unless a newer request or another pack took over. Never
    // throws.
    virtual QCoro::Task<> speakNotchPhraseIfAvailable(QString phrase, std::uint64_t requestGeneration,
                                                      std::optional<QString> requestPackID,
                                                      bool marksAmbientSpeechCooldownOnPlaybackStart) = 0;
    // The companion's room is drawn under the notch, where no phrase is said.
    virtual bool shouldRenderActiveNookSurface() const = 0;
    // Stops the conversation overlay beat whatever its state.
    virtual void stopConversationOverlayBeat() = 0;
    // The chat's tool activity shown beside the companion ends.
    virtual void clearDesktopChatToolActivity() = 0;

    // Speech input, when the composer collapses.
    virtual bool desktopIsListening() const = 0;
    virtual void disableContinuousSpeechListening() = 0;
    // Stops the running capture, focusing the chat field and announcing what was captured.
    // Never throws.
    virtual QCoro::Task<> stopSpeechCapture() = 0;
};

} // namespace plumora
