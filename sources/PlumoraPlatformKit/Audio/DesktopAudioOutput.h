#pragma once

#include "PlumoraPlatformKit/Audio/AudioMixer.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"

#include <memory>

class QAudioSink;
class QMediaDevices;

namespace plumora {

class Clock;

// Clips decoded by decodeAudioFile, mixed into one QAudioSink (pull mode) on the desktop's
// default output device. The sink runs only while something plays. When the default device
// changes, the mix moves to the new one and carries on; with no device, voices end at once.
class DesktopAudioOutput final : public AudioOutput
{
    Q_OBJECT
public:
    // `clock` times out decodes that never answer and must outlive the output; without one the
    // output keeps a real clock of its own.
    explicit DesktopAudioOutput(Clock* clock, QObject* parent = nullptr);

    // How much of the mix the sound server is asked to hold ahead of the speaker: the pull runs
    // on the main thread every 20 ms, so this rides out a busy moment of a few frames.
    static constexpr qint64 playbackBufferMicroseconds = 100'000;
    ~DesktopAudioOutput() override;

    void loadClip(const QString& path, QObject* context, ClipLoaded done) override;
    AudioVoiceId play(std::shared_ptr<const AudioClip> clip) override;
    AudioVoiceId playStream(std::shared_ptr<AudioStreamQueue> stream) override;
    void stop(AudioVoiceId voice) override;
    void setMixTap(MixTap tap) override { m_mixTap = std::move(tap); }
    bool isPlaying(AudioVoiceId voice) const override { return m_mixer.contains(voice); }
    QString deviceName() const override { return m_deviceName; }

private:
    class MixStream;

    AudioVoiceId startVoice(AudioVoiceId voice);
    void followDefaultDevice();
    void startSinkIfNeeded();
    void stopSinkWhenSilent();
    void onSinkStateChanged();
    void voicesEnded(const std::vector<AudioVoiceId>& voices);
    void cutVoices(const std::vector<AudioVoiceId>& voices);

    std::unique_ptr<Clock> m_ownClock;
    Clock& m_clock;
    // Parent of the decodes still running. Their watchdogs run on m_clock, so they end before
    // it does: declared after it, destroyed before it (children of the output itself would only
    // go in ~QObject, after a clock of the output's own is gone).
    std::unique_ptr<QObject> m_decodings;
    AudioMixer m_mixer{mixChannelCount};
    MixTap m_mixTap;
    std::unique_ptr<MixStream> m_stream;
    std::unique_ptr<QMediaDevices> m_devices;
    std::unique_ptr<QAudioSink> m_sink;
    QByteArray m_deviceId;
    QString m_deviceName;
    bool m_warnedNoDevice = false;
};

} // namespace plumora
