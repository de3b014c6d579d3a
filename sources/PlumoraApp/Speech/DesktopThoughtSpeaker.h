#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

// Mouthing a desktop thought; the companion's speech controller implements it.
class DesktopThoughtSpeaker
{
public:
    virtual ~DesktopThoughtSpeaker() = default;
    // Speaks `text` while the request is current by the thought generation and the pack.
    virtual QCoro::Task<> speakDesktopThoughtIfAvailable(QString text, std::uint64_t requestGeneration,
                                                         std::optional<QString> requestPackID,
                                                         bool marksAmbientSpeechCooldownOnPlaybackStart) = 0;
};

} // namespace plumora
