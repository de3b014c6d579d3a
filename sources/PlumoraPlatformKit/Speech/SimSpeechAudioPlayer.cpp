#include "PlumoraPlatformKit/Speech/SimSpeechAudioPlayer.h"

#include "PlumoraAppSupport/Clock.h"

namespace plumora {

SimSpeechClipPlayer::SimSpeechClipPlayer(Clock& clock, QByteArray audioData, Duration length,
                                         bool refusesStart, QObject* parent)
    : SpeechClipPlayer(parent), m_clock(clock), m_audioData(std::move(audioData)), m_length(length),
      m_refusesStart(refusesStart), m_end(clock)
{
}

bool SimSpeechClipPlayer::play()
{
    if (m_refusesStart)
        return false;
    m_playing = true;
    m_startedAt = m_clock.monotonicNow();
    m_end.start(m_length, [this] {
        end();
        emit finishedPlaying(true);
    });
    return true;
}

void SimSpeechClipPlayer::stop()
{
    if (m_playing)
        end();
}

double SimSpeechClipPlayer::currentTime() const
{
    if (!m_playing)
        return toSeconds(m_playedBeforeEnd);
    return toSeconds(std::min(m_clock.monotonicNow() - m_startedAt, m_length));
}

void SimSpeechClipPlayer::endUnsuccessfully()
{
    if (!m_playing)
        return;
    end();
    emit finishedPlaying(false);
}

void SimSpeechClipPlayer::failDecoding(const QString& error)
{
    if (!m_playing)
        return;
    end();
    emit decodeErrorOccurred(error);
}

void SimSpeechClipPlayer::end()
{
    m_playedBeforeEnd = std::min(m_clock.monotonicNow() - m_startedAt, m_length);
    m_playing = false;
    m_end.stop();
}

SimSpeechAudioPlayer::SimSpeechAudioPlayer(Clock& clock, QObject* parent)
    : SpeechAudioPlayer(parent), m_clock(clock)
{
}

std::unique_ptr<SpeechClipPlayer> SimSpeechAudioPlayer::makePlayer(const QByteArray& audioData)
{
    if (auto failure = std::exchange(m_nextFailure, std::nullopt))
        throw DecodeError(failure->toStdString());
    if (audioData.isEmpty())
        throw DecodeError("the speech audio is empty");
    auto player = std::make_unique<SimSpeechClipPlayer>(m_clock, audioData, m_clipLength,
                                                        std::exchange(m_refuseNextStart, false));
    m_players.emplace_back(player.get());
    return player;
}

} // namespace plumora
