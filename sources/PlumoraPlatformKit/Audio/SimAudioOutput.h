#pragma once

#include "PlumoraPlatformKit/Audio/AudioOutput.h"

#include <map>
#include <set>
#include <vector>

namespace plumora {

class Clock;

// An output that plays nothing and records everything: which files were decoded, which voices
// started (and from which file), which stopped. Loads answer on the next turn of `clock`; a
// voice plays until the test finishes or stops it.
class SimAudioOutput final : public AudioOutput
{
    Q_OBJECT
public:
    explicit SimAudioOutput(Clock& clock, QObject* parent = nullptr);

    // A readable, non-empty file gives a clip (without samples: nothing is decoded); a missing
    // or empty file, or one scripted to fail, gives a problem.
    void loadClip(const QString& path, QObject* context, ClipLoaded done) override;
    AudioVoiceId play(std::shared_ptr<const AudioClip> clip) override;
    AudioVoiceId playStream(std::shared_ptr<AudioStreamQueue> stream) override;
    void stop(AudioVoiceId voice) override;
    void setMixTap(MixTap tap) override { m_mixTap = std::move(tap); }
    bool isPlaying(AudioVoiceId voice) const override { return m_playing.contains(voice); }
    QString deviceName() const override { return m_deviceName; }

    struct PlayedSound
    {
        AudioVoiceId voice = 0;
        QString source;
        friend bool operator==(const PlayedSound&, const PlayedSound&) = default;
    };

    // Every voice started, in order.
    const std::vector<PlayedSound>& played() const { return m_played; }
    // The sources of the voices still playing, oldest first.
    QStringList playingSources() const;
    // Voices stopped before their end, in order.
    const std::vector<AudioVoiceId>& stopped() const { return m_stopped; }
    // Files asked to be decoded, in order (a file asked twice appears twice).
    const QStringList& loadRequests() const { return m_loadRequests; }

    // Pulls `frameCount` frames of the streamed voices' mix, as a device would (clips carry no
    // samples here and add nothing), shows them to the mix tap and answers them.
    std::vector<std::int16_t> pullMix(std::int64_t frameCount);
    bool hasMixTap() const { return bool(m_mixTap); }
    // The device fails: every voice ends (voiceFinished), as on a desktop whose sink errs.
    void failDevice();

    void failDecoding(const QString& path, const QString& reason);
    // Plays the voice to its end.
    void finishVoice(AudioVoiceId voice);
    void setDeviceName(const QString& name);

private:
    Clock& m_clock;
    std::vector<PlayedSound> m_played;
    std::set<AudioVoiceId> m_playing;
    std::map<AudioVoiceId, std::shared_ptr<AudioStreamQueue>> m_streams;
    MixTap m_mixTap;
    std::vector<AudioVoiceId> m_stopped;
    QStringList m_loadRequests;
    std::map<QString, QString> m_failures;
    QString m_deviceName = QStringLiteral("Simulated output");
    AudioVoiceId m_nextVoice = 1;
};

} // namespace plumora
