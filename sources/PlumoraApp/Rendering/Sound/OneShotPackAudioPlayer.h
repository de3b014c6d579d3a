#pragma once

#include "PlumoraPlatformKit/Audio/AudioClip.h"

#include <QObject>

#include <cstdint>
#include <optional>

namespace plumora {

class AudioOutput;
class CompanionPack;
class PackSoundBank;

// Plays one pack sound by its identifier on request, one at a time: a new sound stops the one
// before. Scripted scenes own one each. Main thread.
class OneShotPackAudioPlayer : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        AudioOutput& output;
        PackSoundBank& sounds;
    };

    explicit OneShotPackAudioPlayer(Parts parts, QObject* parent = nullptr);
    ~OneShotPackAudioPlayer() override;

    // An identifier the pack does not resolve leaves the current sound playing; one it
    // resolves stops it, even when the new file then cannot be played.
    void play(const QString& identifier, const CompanionPack* pack);

    // Stops and forgets the current sound, playing or still decoding.
    void stop() { stopCurrent(); }
    // Whether a sound is held: playing, or still decoding.
    bool hasPlayer() const { return m_ticket.has_value(); }

private:
    void stopCurrent();

    AudioOutput& m_output;
    PackSoundBank& m_sounds;
    std::optional<std::uint64_t> m_ticket; // the current request
    std::optional<AudioVoiceId> m_voice;   // its voice, once started
    std::uint64_t m_nextTicket = 1;
};

} // namespace plumora
