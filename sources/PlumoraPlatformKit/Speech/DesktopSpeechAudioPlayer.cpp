#include "PlumoraPlatformKit/Speech/DesktopSpeechAudioPlayer.h"

#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"
#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/Speech/AudioBytesProbe.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace plumora {

DesktopSpeechClipPlayer::DesktopSpeechClipPlayer(const QByteArray& audioData, QObject* parent)
    : SpeechClipPlayer(parent), m_audioData(audioData)
{
    m_buffer.setData(m_audioData);
    m_buffer.open(QIODevice::ReadOnly);
    m_output.setDevice(QMediaDevices::defaultAudioOutput());
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this,
            &DesktopSpeechClipPlayer::onMediaStatusChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &DesktopSpeechClipPlayer::onErrorOccurred);
    m_player.setSourceDevice(&m_buffer);
}

DesktopSpeechClipPlayer::~DesktopSpeechClipPlayer()
{
    m_player.disconnect(this);
    m_player.stop();
}

bool DesktopSpeechClipPlayer::play()
{
    if (m_player.error() != QMediaPlayer::NoError || m_player.mediaStatus() == QMediaPlayer::InvalidMedia)
        return false;
    // Without an output device Qt's renderer writes into a sink that never opened and crashes
    // the process; a machine with no sound card or server simply cannot play the clip.
    if (m_output.device().isNull()) {
        qCWarning(lcPlatform) << "no audio output device: the speech clip is not played";
        return false;
    }
    m_active = true;
    m_player.play();
    if (m_player.playbackState() != QMediaPlayer::PlayingState || m_player.error() != QMediaPlayer::NoError) {
        m_active = false;
        m_player.stop();
        return false;
    }
    return true;
}

void DesktopSpeechClipPlayer::stop()
{
    m_active = false;
    m_player.stop();
}

bool DesktopSpeechClipPlayer::isPlaying() const
{
    return m_active && m_player.playbackState() == QMediaPlayer::PlayingState;
}

double DesktopSpeechClipPlayer::currentTime() const
{
    return double(m_player.position()) / 1000.0;
}

double DesktopSpeechClipPlayer::duration() const
{
    return double(m_player.duration()) / 1000.0;
}

void DesktopSpeechClipPlayer::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia || !m_active)
        return;
    m_active = false;
    emit finishedPlaying(true);
}

void DesktopSpeechClipPlayer::onErrorOccurred(QMediaPlayer::Error error, const QString& text)
{
    if (error == QMediaPlayer::NoError || !m_active)
        return;
    m_active = false;
    m_player.stop();
    emit decodeErrorOccurred(text);
}

DesktopSpeechAudioPlayer::DesktopSpeechAudioPlayer(QObject* parent) : SpeechAudioPlayer(parent)
{
    selectMediaBackend();
}

std::unique_ptr<SpeechClipPlayer> DesktopSpeechAudioPlayer::makePlayer(const QByteArray& audioData)
{
    probeAudioBytes(audioData);
    quietMediaBackend();
    return std::make_unique<DesktopSpeechClipPlayer>(audioData);
}

} // namespace plumora
