#pragma once

namespace plumora {

// What the voice input knows of the conversation (the realtime voice and speech capture parts,
// which come later). Unset: no voice session runs and nobody is listening.
class CompanionVoiceInputState
{
public:
    virtual ~CompanionVoiceInputState();
    virtual bool realtimeVoiceSessionActive() const = 0;
    // Speech is being captured on the desktop.
    virtual bool desktopIsListening() const = 0;
};

} // namespace plumora
