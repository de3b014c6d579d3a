#include "PlumoraApp/Camera/DesktopCameraVideoPlayerController.h"

#include "PlumoraApp/Camera/DesktopCameraVideoPlayer.h"

#include <algorithm>
#include <cmath>

namespace plumora {

DesktopCameraVideoPlayerController::DesktopCameraVideoPlayerController(
    std::unique_ptr<DesktopCameraVideoPlayer> player, Clock& clock, QObject* parent)
    : QObject(parent), m_player(std::move(player)), m_poll(clock)
{
}

DesktopCameraVideoPlayerController::~DesktopCameraVideoPlayerController()
{
    teardown();
}

void DesktopCameraVideoPlayerController::configure(const QUrl& file,
                                                   const std::optional<DesktopCameraVideoTrimState>& trim)
{
    const TrimRange range = trim ? TrimRange{trim->startFraction * trim->durationSeconds,
                                             trim->endFraction * trim->durationSeconds}
                                 : TrimRange::open();
    bool forceSeek = false;
    if (m_currentFile != file) {
        teardown();
        m_player->load(file);
        m_currentFile = file;
        m_poll.startRepeating(pollInterval, [this] { tick(); });
        forceSeek = true;
    } else {
        forceSeek = range != m_range;
    }
    m_range = range;
    applyTrimRange(forceSeek);
}

void DesktopCameraVideoPlayerController::teardown()
{
    m_poll.stop();
    if (m_currentFile) {
        m_player->pause();
        m_player->unload();
    }
    m_currentFile.reset();
    m_range = TrimRange::open();
}

void DesktopCameraVideoPlayerController::applyTrimRange(bool forceSeek)
{
    if (!m_currentFile)
        return;
    const double current = m_player->positionSeconds();
    if (forceSeek || !std::isfinite(current) || current < m_range.startSeconds ||
        current > m_range.endSeconds)
        m_player->seek(m_range.startSeconds);
    if (m_inWindow)
        m_player->play();
}

void DesktopCameraVideoPlayerController::tick()
{
    if (!m_currentFile)
        return;
    const double current = m_player->positionSeconds();
    if (!std::isfinite(current))
        return;
    const double threshold = std::max(m_range.endSeconds - loopLeadSeconds, 0.0);
    // The open range's end is never reached, so an untrimmed clip plays once.
    if (current >= threshold && m_player->playing() && m_range != TrimRange::open())
        m_player->seek(m_range.startSeconds);
}

void DesktopCameraVideoPlayerController::setInWindow(bool inWindow)
{
    if (std::exchange(m_inWindow, inWindow) == inWindow)
        return;
    if (m_currentFile) {
        if (inWindow)
            m_player->play();
        else
            m_player->pause();
    }
    Q_EMIT inWindowChanged();
}

void DesktopCameraVideoPlayerController::attachVideoOutput(QObject* output)
{
    m_player->setVideoOutput(output);
}

} // namespace plumora
