#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

// A conversation reply said aloud on the desktop, and the end of every speech; the speech
// controller implements it.
class CompanionReplySpeaker
{
public:
    virtual ~CompanionReplySpeaker() = default;
    // Speaks the line with lip sync on the desktop conversation surface, holding `basePlayback`
    // and the talking state while it plays. True when the line is playing: `onPlaybackFinished`
    // then runs when it ends. False when nothing plays; `onPlaybackFinished` never runs then.
    virtual QCoro::Task<bool> speakDesktopConversationReply(QString text, std::uint64_t requestGeneration,
                                                            std::optional<QString> requestPackID,
                                                            CompanionAnimationPlayback basePlayback,
                                                            CompanionConversationState state,
                                                            std::function<void()> onPlaybackFinished) = 0;
    virtual void stopCompanionSpeechPlayback(bool restoreVisualState) = 0;
};

} // namespace plumora
