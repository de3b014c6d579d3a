#include "PlumoraApp/Camera/QtMediaVideoPlayer.h"

#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"

#include <cmath>
#include <limits>

namespace plumora {

QtMediaVideoPlayer::QtMediaVideoPlayer() = default;

QtMediaVideoPlayer::~QtMediaVideoPlayer()
{
    // A video sink remembers its player by a plain pointer and reaches for it when it goes:
    // the view's sink must be let go while the player still exists.
    if (m_player)
        m_player->setVideoOutput(static_cast<QObject*>(nullptr));
}

QMediaPlayer& QtMediaVideoPlayer::player()
{
    if (!m_player) {
        // Qt's media backend is chosen once per process, before its first player.
        quietMediaBackend();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setLoops(1);
        if (m_videoOutput)
            m_player->setVideoOutput(m_videoOutput.data());
    }
    return *m_player;
}

void QtMediaVideoPlayer::load(const QUrl& file)
{
    player().setSource(file);
    m_seekedSinceEnd = false;
}

void QtMediaVideoPlayer::unload()
{
    if (!m_player)
        return;
    m_player->stop();
    m_player->setSource(QUrl());
}

double QtMediaVideoPlayer::positionSeconds() const
{
    if (!m_player || m_player->mediaStatus() == QMediaPlayer::NoMedia ||
        m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
        return std::numeric_limits<double>::quiet_NaN();
    return double(m_player->position()) / 1000.0;
}

bool QtMediaVideoPlayer::playing() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void QtMediaVideoPlayer::seek(double seconds)
{
    // A seek while playing, once the file has been read to its end, leaves the FFmpeg backend
    // stalled on the new position; paused around the seek it plays on.
    if (!m_player)
        return;
    const bool wasPlaying = playing();
    if (wasPlaying)
        m_player->pause();
    m_player->setPosition(qint64(std::llround(std::max(seconds, 0.0) * 1000.0)));
    if (wasPlaying)
        m_player->play();
    m_seekedSinceEnd = true;
}

void QtMediaVideoPlayer::play()
{
    // At the end the player stopped itself on the last frame; play would start it over from 0,
    // which only a seek may decide.
    if (!m_player || (m_player->mediaStatus() == QMediaPlayer::EndOfMedia && !m_seekedSinceEnd))
        return;
    m_seekedSinceEnd = false;
    m_player->play();
}

void QtMediaVideoPlayer::pause()
{
    if (playing())
        m_player->pause();
}

void QtMediaVideoPlayer::setVideoOutput(QObject* output)
{
    m_videoOutput = output;
    if (m_player)
        m_player->setVideoOutput(output);
}

} // namespace plumora
