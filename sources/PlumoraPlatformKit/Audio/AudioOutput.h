#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraPlatformKit/Audio/AudioClip.h"
#include "PlumoraPlatformKit/Audio/AudioStreamQueue.h"
#include "PlumoraPlatformKit/Audio/AudioTimestamp.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace plumora {

// The program's one way to make a sound: decoded clips mixed into one output stream on the
// desktop's default output device, which it follows when the user switches devices. Pack
// sounds play through it now; speech and the voice conversation join the same mix. Main thread.
class AudioOutput : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The format clips are decoded to and voices are mixed in.
    static constexpr int mixSampleRate = 48000;
    static constexpr int mixChannelCount = 2;

    // Exactly one of the two is set.
    using ClipLoaded =
        std::function<void(std::shared_ptr<const AudioClip> clip, std::optional<IoError> problem)>;

    // Decodes the sound file at `path` into the mixing format and answers on the main thread,
    // always after this call has returned, unless `context` is gone by then. A file that is
    // missing, empty or not a sound answers a problem naming the file, never a crash.
    virtual void loadClip(const QString& path, QObject* context, ClipLoaded done) = 0;

    // Starts one voice of `clip` at once, mixed with whatever else plays.
    virtual AudioVoiceId play(std::shared_ptr<const AudioClip> clip) = 0;
    // Starts a voice that plays what is appended to `stream` (in the mixing format), silent
    // while it is empty, until it is stopped. It ends on its own only when the output device
    // fails (voiceFinished).
    virtual AudioVoiceId playStream(std::shared_ptr<AudioStreamQueue> stream) = 0;
    // Harmless for voices that have finished or never existed.
    virtual void stop(AudioVoiceId voice) = 0;
    virtual bool isPlaying(AudioVoiceId voice) const = 0;

    // Sees every block of the mix as it is pulled for the device (interleaved, mixing format),
    // on the thread that pulls it, before it sounds, with the moment its first frame is heard as
    // the sound server's play position tells it (empty while it cannot tell). Silence the server
    // plays when the mix came late moves that moment on; the frames pulled never show it. One
    // tap; an empty one removes it.
    using MixTap = std::function<void(const std::int16_t* samples, std::int64_t frameCount,
                                      std::optional<AudioTimestamp> heardAt)>;
    virtual void setMixTap(MixTap tap) = 0;

    // The output device the mix goes to; empty when there is none.
    virtual QString deviceName() const = 0;

signals:
    // A voice played to its end (not sent for stopped voices).
    void voiceFinished(AudioVoiceId voice);
    void deviceNameChanged(const QString& name);
};

} // namespace plumora
