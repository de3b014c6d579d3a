#pragma once

namespace plumora {

// The player of spoken replies, as stopping speech reaches it.
class CompanionSpeechPlayer
{
public:
    virtual ~CompanionSpeechPlayer();
    virtual bool isAudioPlaying() const = 0;
    virtual void stop() = 0;
};

} // namespace plumora
