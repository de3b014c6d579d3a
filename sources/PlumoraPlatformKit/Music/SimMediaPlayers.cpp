#include "PlumoraPlatformKit/Music/SimMediaPlayers.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

namespace plumora {

namespace {

QString commandName(MediaPlayerCommand command)
{
    switch (command) {
    case MediaPlayerCommand::play:
        return QStringLiteral("Play");
    case MediaPlayerCommand::pause:
        return QStringLiteral("Pause");
    case MediaPlayerCommand::next:
        return QStringLiteral("Next");
    case MediaPlayerCommand::previous:
        return QStringLiteral("Previous");
    }
    return {};
}

QString unknownPlayer(const QString& busName)
{
    return QStringLiteral("The name %1 was not provided by any .service files").arg(busName);
}

} // namespace

void SimMediaPlayers::addPlayer(MediaPlayer player, double volumePercent)
{
    const QString busName = player.busName;
    m_players.insert(busName, State{std::move(player), volumePercent, ++m_activity, false});
    emit playersChanged();
}

void SimMediaPlayers::removePlayer(const QString& busName)
{
    if (m_players.remove(busName) > 0)
        emit playersChanged();
}

void SimMediaPlayers::failNextCall(const QString& busName, QString error)
{
    m_failures.insert(busName, std::move(error));
}

void SimMediaPlayers::vanishOnNextCall(const QString& busName)
{
    m_vanishing.insert(busName);
}

void SimMediaPlayers::answerVolumeWithNoNumber(const QString& busName)
{
    if (m_players.contains(busName))
        m_players[busName].volumeIsNoNumber = true;
}

std::optional<MediaPlayer> SimMediaPlayers::player(const QString& busName) const
{
    const auto found = m_players.constFind(busName);
    if (found == m_players.constEnd())
        return std::nullopt;
    return found->player;
}

double SimMediaPlayers::volume(const QString& busName) const
{
    return m_players.value(busName).volumePercent;
}

std::optional<QString> SimMediaPlayers::refusal(const QString& busName)
{
    if (m_vanishing.remove(busName))
        removePlayer(busName);
    if (!m_players.contains(busName))
        return unknownPlayer(busName);
    if (const auto failure = m_failures.constFind(busName); failure != m_failures.constEnd()) {
        const QString error = *failure;
        m_failures.erase(failure);
        return error;
    }
    return std::nullopt;
}

QCoro::Task<std::vector<MediaPlayer>> SimMediaPlayers::players()
{
    std::vector<const State*> states;
    for (const State& state : std::as_const(m_players))
        states.push_back(&state);
    const auto playing = [](const State* state) {
        return state->player.playbackStatus == QLatin1String("Playing");
    };
    std::sort(states.begin(), states.end(), [&](const State* a, const State* b) {
        if (playing(a) != playing(b))
            return playing(a);
        return a->lastActive > b->lastActive;
    });
    std::vector<MediaPlayer> listed;
    for (const State* state : states)
        listed.push_back(state->player);
    co_return listed;
}

QCoro::Task<MediaPlayerReply<bool>> SimMediaPlayers::send(QString busName, MediaPlayerCommand command)
{
    if (const std::optional<QString> refused = refusal(busName))
        co_return MediaPlayerReply<bool>{std::nullopt, *refused};
    m_sent.push_back(Sent{busName, commandName(command)});
    State& state = m_players[busName];
    if (command == MediaPlayerCommand::pause) {
        state.player.playbackStatus = QStringLiteral("Paused");
    } else {
        state.player.playbackStatus = QStringLiteral("Playing");
        state.lastActive = ++m_activity;
    }
    co_return MediaPlayerReply<bool>{true, {}};
}

QCoro::Task<MediaPlayerReply<QString>> SimMediaPlayers::playbackStatus(QString busName)
{
    if (const std::optional<QString> refused = refusal(busName))
        co_return MediaPlayerReply<QString>{std::nullopt, *refused};
    co_return MediaPlayerReply<QString>{m_players.value(busName).player.playbackStatus, {}};
}

QCoro::Task<MediaPlayerReply<double>> SimMediaPlayers::volumePercent(QString busName)
{
    if (const std::optional<QString> refused = refusal(busName))
        co_return MediaPlayerReply<double>{std::nullopt, *refused};
    const State& state = m_players[busName];
    if (state.volumeIsNoNumber)
        co_return MediaPlayerReply<double>{std::nullopt,
                                           QStringLiteral("The player's volume is not a number.")};
    co_return MediaPlayerReply<double>{state.volumePercent, {}};
}

QCoro::Task<MediaPlayerReply<bool>> SimMediaPlayers::setVolumePercent(QString busName, int percent)
{
    if (const std::optional<QString> refused = refusal(busName))
        co_return MediaPlayerReply<bool>{std::nullopt, *refused};
    m_sent.push_back(Sent{busName, QStringLiteral("Volume=%1").arg(percent)});
    m_players[busName].volumePercent = percent;
    co_return MediaPlayerReply<bool>{true, {}};
}

} // namespace plumora
