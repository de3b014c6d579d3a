#pragma once

namespace plumora {

// Speech as the desktop's parts stop it and ask about it (the speech controller).
class CompanionSpeechControl
{
public:
    virtual ~CompanionSpeechControl() = default;
    // Speech on an ambient surface (a desktop thought or the notch presence) is playing.
    virtual bool ambientSpeechPlaying() const = 0;
    // The companion speaks at the notch (on the notch presence surface, or notch speech runs).
    virtual bool notchSpeechPlaying() const = 0;
    virtual void stopCompanionSpeechPlayback(bool restoreVisualState) = 0;
    // Makes pending notch phrases stale.
    virtual void invalidateNotchSpeech() = 0;
};

} // namespace plumora
