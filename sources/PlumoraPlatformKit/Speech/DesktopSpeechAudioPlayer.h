#pragma once

#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>

namespace plumora {

// Qt Multimedia's player over the clip's bytes in memory, on the default output device. The
// end of the media is the normal finish; a player error while playing is a decoding failure.
class DesktopSpeechClipPlayer final : public SpeechClipPlayer
{
    Q_OBJECT
public:
    explicit DesktopSpeechClipPlayer(const QByteArray& audioData, QObject* parent = nullptr);
    ~DesktopSpeechClipPlayer() override;

    bool play() override;
    void stop() override;
    bool isPlaying() const override;
    double currentTime() const override;
    // Known once the media has loaded, which happens after play() returns.
    double duration() const override;
    float volume() const override { return m_output.volume(); }
    void setVolume(float volume) override { m_output.setVolume(volume); }

private:
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onErrorOccurred(QMediaPlayer::Error error, const QString& text);

    QByteArray m_audioData;
    QBuffer m_buffer;
    QAudioOutput m_output;
    // Last: destroyed first, while the buffer it reads and the output it plays to still exist.
    QMediaPlayer m_player;
    // Between play() and the clip's end or stop(); reports are sent only then, once.
    bool m_active = false;
};

class DesktopSpeechAudioPlayer final : public SpeechAudioPlayer
{
    Q_OBJECT
public:
    explicit DesktopSpeechAudioPlayer(QObject* parent = nullptr);

    std::unique_ptr<SpeechClipPlayer> makePlayer(const QByteArray& audioData) override;
};

} // namespace plumora
