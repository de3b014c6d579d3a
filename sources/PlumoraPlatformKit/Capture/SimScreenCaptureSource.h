#pragma once

#include "PlumoraPlatformKit/Capture/ScreenCaptureSource.h"

#include <QColor>

namespace plumora {

// A desktop of solid screens a test describes. Pictures are filled with each display's colour
// (and each listed window's colour where it shows), at the requested size. Requests for the
// listing can be held until the test releases them, to show what waits for what.
class SimScreenCaptureSource final : public ScreenCaptureSource
{
    Q_OBJECT

public:
    using ScreenCaptureSource::ScreenCaptureSource;

    QCoro::Task<ShareableScreenContent> shareableContent() override;
    QCoro::Task<QImage> screenshot(ScreenshotRequest request) override;

    void setContent(ShareableScreenContent content) { m_content = std::move(content); }
    const ShareableScreenContent& content() const { return m_content; }
    void setDisplayColor(const QString& display, QColor color) { m_displayColors[display] = color; }
    // A window over the display at `frame` (display-local points), painted unless left out.
    void setWindowArea(std::uint32_t windowId, QRectF frame, QColor color);
    // The next listings and screenshots fail with this text; empty clears it.
    void setContentFailure(QString text) { m_contentFailure = std::move(text); }
    void setScreenshotFailure(QString text) { m_screenshotFailure = std::move(text); }
    // Listing requests wait until releaseContentRequests().
    void setHoldsContentRequests(bool hold) { m_hold = hold; }
    void releaseContentRequests() { emit contentReleased(); }

    int contentRequests() const { return m_contentRequests; }
    const std::vector<ScreenshotRequest>& screenshots() const { return m_screenshots; }

signals:
    void contentReleased();

private:
    struct WindowArea
    {
        QRectF frame;
        QColor color;
    };
    ShareableScreenContent m_content;
    std::map<QString, QColor> m_displayColors;
    std::map<std::uint32_t, WindowArea> m_windowAreas;
    QString m_contentFailure;
    QString m_screenshotFailure;
    bool m_hold = false;
    int m_contentRequests = 0;
    std::vector<ScreenshotRequest> m_screenshots;
};

} // namespace plumora
