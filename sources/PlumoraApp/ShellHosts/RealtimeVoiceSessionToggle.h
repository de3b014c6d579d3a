#pragma once

namespace plumora {

// The realtime voice conversation as the shell's voice chord drives it. The voice part of the
// model implements it; until it exists the shell holds no pointer and the chord does nothing.
class RealtimeVoiceSessionToggle
{
public:
    virtual ~RealtimeVoiceSessionToggle();

    // Starts a conversation when none is active, otherwise ends it.
    virtual void toggleRealtimeVoiceSession() = 0;
};

} // namespace plumora
