#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"

#include <QPainter>

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace plumora {

QCoro::Task<ShareableScreenContent> SimScreenCaptureSource::shareableContent()
{
    ++m_contentRequests;
    if (m_hold)
        co_await qCoro(this, &SimScreenCaptureSource::contentReleased);
    if (!m_contentFailure.isEmpty())
        throw ScreenCaptureError(m_contentFailure.toStdString());
    // QCoro 0.8 moves from an lvalue that is co_returned: hand it a copy.
    co_return ShareableScreenContent(m_content);
}

void SimScreenCaptureSource::setWindowArea(std::uint32_t windowId, QRectF frame, QColor color)
{
    m_windowAreas[windowId] = {frame, color};
}

QCoro::Task<QImage> SimScreenCaptureSource::screenshot(ScreenshotRequest request)
{
    m_screenshots.push_back(request);
    if (!m_screenshotFailure.isEmpty())
        throw ScreenCaptureError(m_screenshotFailure.toStdString());
    const auto display =
        std::find_if(m_content.displays.begin(), m_content.displays.end(),
                     [&](const CaptureDisplay& each) { return each.name == request.displayName; });
    if (display == m_content.displays.end() || request.outputPixelSize.isEmpty())
        throw ScreenCaptureError("no such display");
    QImage image(request.outputPixelSize, QImage::Format_RGB32);
    const auto color = m_displayColors.find(request.displayName);
    image.fill(color == m_displayColors.end() ? QColor(Qt::gray) : color->second);
    // Paint the windows that show, mapped from display points into the picture.
    const QRectF source = request.sourceRect.value_or(QRectF(QPointF(0, 0), display->frame.size()));
    QPainter painter(&image);
    painter.scale(image.width() / source.width(), image.height() / source.height());
    painter.translate(-source.topLeft());
    for (const auto& [id, area] : m_windowAreas) {
        const auto& excluded = request.excludedWindowIds;
        if (std::find(excluded.begin(), excluded.end(), id) == excluded.end())
            painter.fillRect(area.frame, area.color);
    }
    co_return image;
}

} // namespace plumora
