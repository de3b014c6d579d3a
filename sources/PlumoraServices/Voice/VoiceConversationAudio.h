#pragma once

#include <QByteArray>
#include <QString>

namespace plumora {

// Where a conversation's audio hands the session what it heard.
class VoiceConversationAudioSink
{
public:
    virtual ~VoiceConversationAudioSink();
    // A block of the microphone as 16 kHz 16-bit mono PCM, echo-cancelled, with its level (0 to 1).
    virtual void enqueueAudioChunk(const QByteArray& pcm, float level) = 0;
    // The microphone's level while the echo canceller still holds its audio back (the start
    // of a conversation, before the first playback reference).
    virtual void microphoneLevel(float level) = 0;
    // The devices changed and the audio was built again: what was playing is gone.
    virtual void audioRebuilt() = 0;
    // The audio could not go on (its device went and could not be rebuilt).
    virtual void audioFailed(const QString& reason) = 0;
};

// The audio a voice-agent conversation runs on: the microphone in, the agent's voice out through
// the program's one sound mix. Main thread.
class VoiceConversationAudio
{
public:
    virtual ~VoiceConversationAudio();
    // Starts capture and playback; `sink` gets the microphone until stop(). Throws PlumoraError,
    // whose text says why, when the devices cannot be opened.
    virtual void start(VoiceConversationAudioSink& sink) = 0;
    virtual void stop() = 0;
    // Queues 16-bit mono PCM at `sampleRate` after what is queued; false when it cannot play.
    virtual bool play(const QByteArray& pcm, int sampleRate) = 0;
    // Drops every queued sample that has not sounded yet.
    virtual void cutPlayback() = 0;
};

} // namespace plumora
