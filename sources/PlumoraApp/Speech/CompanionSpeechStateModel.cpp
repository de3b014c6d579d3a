#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

#include "PlumoraApp/Speech/CompanionSpeechPorts.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

CompanionSpeechStateModel::CompanionSpeechStateModel() : CompanionSpeechStateModel(Parts{}) {}

CompanionSpeechStateModel::CompanionSpeechStateModel(Parts parts, QObject* parent)
    : QObject(parent), m_player(parts.player)
{
}

CompanionSpeechStateModel::~CompanionSpeechStateModel()
{
    m_mouthTask.cancel();
}

void CompanionSpeechStateModel::setDesktopIsSpeaking(bool speaking)
{
    if (published::assignValue(m_desktopIsSpeaking, speaking))
        Q_EMIT desktopIsSpeakingChanged();
}

void CompanionSpeechStateModel::setNotchIsSpeaking(bool speaking)
{
    if (published::assignValue(m_notchIsSpeaking, speaking))
        Q_EMIT notchIsSpeakingChanged();
}

void CompanionSpeechStateModel::beginSpeech(TaskHandle mouthTask, QString mouthAnimationName,
                                            QUuid playbackID,
                                            std::optional<CompanionAnimationPlayback> restorePlayback)
{
    m_mouthTask.cancel();
    m_mouthTask = std::move(mouthTask);
    m_mouthAnimationName = std::move(mouthAnimationName);
    m_playbackID = playbackID;
    m_restorePlayback = std::move(restorePlayback);
}

void CompanionSpeechStateModel::claimSpeechSlot(QUuid playbackID, CompanionSpeechSurface surface,
                                                std::optional<CompanionAnimationPlayback> restorePlayback)
{
    m_playbackID = playbackID;
    m_surface = surface;
    m_restorePlayback = std::move(restorePlayback);
}

void CompanionSpeechStateModel::replaceMouthTask(TaskHandle mouthTask)
{
    m_mouthTask.cancel();
    m_mouthTask = std::move(mouthTask);
}

void CompanionSpeechStateModel::clearSpeechSlot()
{
    m_playbackID.reset();
    m_surface.reset();
    m_restorePlayback.reset();
    m_silentClock.reset();
}

void CompanionSpeechStateModel::stopCompanionSpeechPlayback(bool restoreVisualState)
{
    const bool idle = !m_desktopIsSpeaking && !m_notchIsSpeaking && !(m_player && m_player->isAudioPlaying());
    const std::optional<CompanionSpeechSurface> surface = m_surface;
    const std::optional<CompanionAnimationPlayback> restorePlayback = m_restorePlayback;

    m_mouthTask.cancel();
    m_mouthTask = {};
    m_mouthAnimationName.clear();
    Q_EMIT speechStopping();
    clearSpeechSlot();
    if (m_player)
        m_player->stop();
    setDesktopIsSpeaking(false);
    setNotchIsSpeaking(false);
    if (restoreVisualState && !idle)
        Q_EMIT poseRestoreRequested(surface, restorePlayback);
}

} // namespace plumora
