#include "PlumoraApp/Camera/DesktopCameraReviewTrim.h"

#include <utility>

namespace plumora {

DesktopCameraReviewTrim::DesktopCameraReviewTrim(PlumoraDesktopVideoTrimExport& exporter, QObject* parent)
    : QObject(parent), m_exporter(exporter)
{
}

void DesktopCameraReviewTrim::showWholeClipOf(const std::optional<DesktopCapturedMediaReview>& review)
{
    if (review && review->kind == DesktopCapturedMediaKind::video)
        setRange(DesktopCameraVideoTrimState{0, 1, review->durationSeconds});
    else
        setRange(std::nullopt);
}

bool DesktopCameraReviewTrim::moveHandles(std::optional<double> startFraction,
                                          std::optional<double> endFraction)
{
    if (!m_range)
        return false;
    setRange(m_range->moved(startFraction, endFraction));
    return true;
}

void DesktopCameraReviewTrim::clear()
{
    setRange(std::nullopt);
    setExportPending(false);
    m_dismissalStatusMessage.reset();
}

QCoro::Task<DesktopCameraReviewTrim::SaveOutcome> DesktopCameraReviewTrim::save(QUrl source)
{
    setExportPending(true);
    const double duration = m_range->durationSeconds;
    const double start = m_range->startFraction * duration;
    const double end = m_range->endFraction * duration;

    SaveOutcome outcome{.clip = std::nullopt,
                        .failure = QStringLiteral("Fablewisp couldn't save the trimmed video")};
    try {
        outcome.clip = co_await m_exporter.exportTrim(std::move(source), start, end);
    } catch (const PlumoraDesktopVideoTrimExportError& error) {
        if (!error.errorDescription().isEmpty())
            outcome.failure = error.errorDescription();
    } catch (const std::exception&) {
    }
    co_return outcome;
}

std::optional<QString> DesktopCameraReviewTrim::finishSave()
{
    setExportPending(false);
    return std::exchange(m_dismissalStatusMessage, std::nullopt);
}

void DesktopCameraReviewTrim::dismissReviewAfterSave(std::optional<QString> statusMessage)
{
    m_dismissalStatusMessage =
        statusMessage.value_or(QStringLiteral("Camera review closed after the interruption"));
}

void DesktopCameraReviewTrim::setRange(std::optional<DesktopCameraVideoTrimState> value)
{
    if (m_range == value)
        return;
    m_range = std::move(value);
    Q_EMIT rangeChanged();
}

void DesktopCameraReviewTrim::setExportPending(bool value)
{
    if (std::exchange(m_exportPending, value) != value)
        Q_EMIT exportPendingChanged();
}

} // namespace plumora
