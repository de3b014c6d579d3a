#pragma once

namespace plumora {

// Switching hands-free listening off, as a drag, a rest or a quiet context does; the capture
// session implements it.
class ContinuousListeningSwitch
{
public:
    virtual ~ContinuousListeningSwitch() = default;
    virtual void disableContinuousSpeechListening() = 0;
};

} // namespace plumora
