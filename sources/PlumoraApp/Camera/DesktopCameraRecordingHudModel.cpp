#include "PlumoraApp/Camera/DesktopCameraRecordingHudModel.h"

#include "PlumoraApp/Camera/DesktopCameraRecording.h"
#include "PlumoraAppSupport/Task.h"

#include <cmath>

namespace plumora {

DesktopCameraRecordingHudModel::DesktopCameraRecordingHudModel(Parts parts, QObject* parent)
    : QObject(parent), m_recording(parts.recording), m_clock(parts.clock), m_refresh(parts.clock)
{
    connect(&m_recording, &DesktopCameraRecording::changed, this,
            &DesktopCameraRecordingHudModel::followRecording);
    connect(&m_recording, &DesktopCameraRecording::stopPendingChanged, this,
            &DesktopCameraRecordingHudModel::changed);
    followRecording();
}

DesktopCameraRecordingHudModel::Elapsed DesktopCameraRecordingHudModel::elapsed(const QDateTime& startedAt,
                                                                                const QDateTime& now)
{
    double seconds = startedAt.isValid() && now.isValid() ? startedAt.msecsTo(now) / 1000.0 : 0;
    if (!(seconds >= 0))
        seconds = 0;
    const auto whole = static_cast<long long>(std::floor(seconds));
    return {QString::asprintf("REC  %02lld:%02lld", whole / 60, whole % 60), seconds - double(whole) < 0.5};
}

bool DesktopCameraRecordingHudModel::recording() const
{
    return m_recording.isActive();
}

bool DesktopCameraRecordingHudModel::stopping() const
{
    return m_recording.stopPending();
}

QString DesktopCameraRecordingHudModel::stopTitle() const
{
    return stopping() ? QStringLiteral("Stopping…") : QStringLiteral("Stop");
}

QString DesktopCameraRecordingHudModel::areaTitle() const
{
    const auto& recording = m_recording.state();
    return recording ? DesktopCameraValues::title(recording->captureArea) : QString();
}

QString DesktopCameraRecordingHudModel::areaSymbol() const
{
    const auto& recording = m_recording.state();
    return recording ? DesktopCameraValues::symbol(recording->captureArea) : QString();
}

void DesktopCameraRecordingHudModel::followRecording()
{
    if (recording()) {
        refresh();
        m_refresh.startRepeating(refreshInterval, [this] { refresh(); });
    } else {
        m_refresh.stop();
    }
    Q_EMIT changed();
}

void DesktopCameraRecordingHudModel::refresh()
{
    const auto& recording = m_recording.state();
    const Elapsed now = recording ? elapsed(recording->startedAt, m_clock.now()) : Elapsed{};
    if (std::exchange(m_elapsed, now) != now)
        Q_EMIT tick();
}

void DesktopCameraRecordingHudModel::stop()
{
    if (!stopEnabled())
        return;
    startTask(m_clock, &m_recording, QStringLiteral("camera recording stop"),
              [recording = &m_recording](TaskContext) -> QCoro::Task<> {
                  co_await recording->stop(DesktopCameraRecordingStopReason::userStop, true);
              });
}

} // namespace plumora
