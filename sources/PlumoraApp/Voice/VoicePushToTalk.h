#pragma once

#include <qcoro/qcorotask.h>

namespace plumora {

// Hands-free speech input shown as a voice session on the desktop: what the voice chord does for
// a companion that has no voice of its own. The desktop's speech input, above this layer,
// implements it.
class VoicePushToTalk
{
public:
    virtual ~VoicePushToTalk() = default;
    // Starts listening, or stops the listening that runs.
    virtual QCoro::Task<> toggleVoiceSessionSpeechInput() = 0;
};

} // namespace plumora
