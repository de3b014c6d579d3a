#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

CompanionSpeechPlaybackController::PlaybackFailure::PlaybackFailure(PlaybackError error)
    : PlumoraError("Fablewisp couldn't start audio playback."), m_error(error)
{
}

QString CompanionSpeechPlaybackController::PlaybackFailure::description() const
{
    return QStringLiteral("Fablewisp couldn't start audio playback.");
}

CompanionSpeechPlaybackController::CompanionSpeechPlaybackController(Parts parts, QObject* parent)
    : QObject(parent), m_player(parts.player), m_diagnostics(parts.diagnostics)
{
}

std::unique_ptr<CompanionSpeechPlaybackController>
CompanionSpeechPlaybackController::make(PlatformServices& platform, PlumoraDiagnosticsStore* diagnostics)
{
    if (!platform.speechPlayer)
        return nullptr;
    return std::make_unique<CompanionSpeechPlaybackController>(CompanionSpeechPlaybackController::Parts{
        .player = *platform.speechPlayer, .diagnostics = diagnostics});
}

CompanionSpeechPlaybackController::~CompanionSpeechPlaybackController()
{
    m_completion = nullptr;
    if (m_audioPlayer)
        m_audioPlayer->stop();
}

void CompanionSpeechPlaybackController::stop()
{
    const bool hadPlayer = m_audioPlayer != nullptr;
    if (m_audioPlayer) {
        m_audioPlayer->stop();
        m_audioPlayer.reset();
    }
    Completion completion = std::exchange(m_completion, nullptr);
    if (hadPlayer && completion)
        completion(false);
}

bool CompanionSpeechPlaybackController::isAudioPlaying() const
{
    return m_audioPlayer && m_audioPlayer->isPlaying();
}

void CompanionSpeechPlaybackController::play(const QByteArray& audioData, Completion completion)
{
    stop();
    std::unique_ptr<SpeechClipPlayer> player;
    try {
        player = m_player.makePlayer(audioData);
    } catch (const PlumoraError&) {
        record(QStringLiteral("audio_player_init_failed"), true);
        throw;
    }
    const quint64 serial = ++m_playerSerial;
    connect(
        player.get(), &SpeechClipPlayer::finishedPlaying, this,
        [this, serial](bool successfully) { onPlayerFinished(serial, successfully); }, Qt::QueuedConnection);
    connect(
        player.get(), &SpeechClipPlayer::decodeErrorOccurred, this,
        [this, serial] { onPlayerDecodeError(serial); }, Qt::QueuedConnection);
    player->setVolume(m_outputVolume);
    m_audioPlayer = std::move(player);
    m_completion = std::move(completion);
    if (!m_audioPlayer->play()) {
        record(QStringLiteral("audio_playback_start_failed"), true);
        m_audioPlayer.reset();
        m_completion = nullptr;
        throw PlaybackFailure(PlaybackError::unableToStartPlayback);
    }
}

void CompanionSpeechPlaybackController::onPlayerFinished(quint64 player, bool successfully)
{
    if (!m_audioPlayer || player != m_playerSerial)
        return;
    m_audioPlayer.reset();
    if (Completion completion = std::exchange(m_completion, nullptr))
        completion(successfully);
}

void CompanionSpeechPlaybackController::onPlayerDecodeError(quint64 player)
{
    if (!m_audioPlayer || player != m_playerSerial)
        return;
    record(QStringLiteral("audio_decode_error"), false);
    m_audioPlayer.reset();
    if (Completion completion = std::exchange(m_completion, nullptr))
        completion(false);
}

void CompanionSpeechPlaybackController::record(const QString& message, bool isError)
{
    if (m_diagnostics)
        m_diagnostics->record(isError ? PlumoraDiagnosticsLogLevel::error
                                      : PlumoraDiagnosticsLogLevel::warning,
                              QStringLiteral("tts"), message);
}

} // namespace plumora
