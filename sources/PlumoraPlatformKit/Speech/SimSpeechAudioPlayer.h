#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace plumora {

class Clock;

// A clip that plays for its length on the clock and makes no sound.
class SimSpeechClipPlayer final : public SpeechClipPlayer
{
    Q_OBJECT
public:
    SimSpeechClipPlayer(Clock& clock, QByteArray audioData, Duration length, bool refusesStart,
                        QObject* parent = nullptr);

    bool play() override;
    void stop() override;
    bool isPlaying() const override { return m_playing; }
    double currentTime() const override;
    double duration() const override { return toSeconds(m_length); }
    float volume() const override { return m_volume; }
    void setVolume(float volume) override { m_volume = volume; }

    const QByteArray& audioData() const { return m_audioData; }
    // Scripting: the clip ends early (finishedPlaying(false)), or fails to decode.
    void endUnsuccessfully();
    void failDecoding(const QString& error);

private:
    void end();

    Clock& m_clock;
    QByteArray m_audioData;
    Duration m_length;
    bool m_refusesStart;
    bool m_playing = false;
    Duration m_startedAt{0};
    Duration m_playedBeforeEnd{0};
    float m_volume = 1.0f;
    ClockTimer m_end;
};

// Players whose clips last a scripted length (one second unless set); empty data, or data
// after failNextPlayer(), throws as undecodable audio does.
class SimSpeechAudioPlayer final : public SpeechAudioPlayer
{
    Q_OBJECT
public:
    explicit SimSpeechAudioPlayer(Clock& clock, QObject* parent = nullptr);

    std::unique_ptr<SpeechClipPlayer> makePlayer(const QByteArray& audioData) override;

    // Scripting.
    void setClipLength(Duration length) { m_clipLength = length; }
    void failNextPlayer(const QString& reason) { m_nextFailure = reason; }
    void refuseNextStart() { m_refuseNextStart = true; }
    // The players made, oldest first; null once their owner destroyed them.
    const std::vector<QPointer<SimSpeechClipPlayer>>& players() const { return m_players; }
    SimSpeechClipPlayer* lastPlayer() const { return m_players.empty() ? nullptr : m_players.back().data(); }

private:
    Clock& m_clock;
    Duration m_clipLength = seconds(1.0);
    std::optional<QString> m_nextFailure;
    bool m_refuseNextStart = false;
    std::vector<QPointer<SimSpeechClipPlayer>> m_players;
};

} // namespace plumora
