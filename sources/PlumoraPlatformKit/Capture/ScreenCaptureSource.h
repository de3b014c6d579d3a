#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

// A screen that can be captured. `frame` is in Qt's global coordinates (points, y down);
// `pointPixelScale` is how many captured pixels make one point.
struct CaptureDisplay
{
    QString name;
    QRectF frame;
    double pointPixelScale = 1;
    bool operator==(const CaptureDisplay&) const = default;
};

// A top-level window the capture can leave out, with what says whose it is.
struct CaptureWindow
{
    std::uint32_t windowId = 0;
    std::optional<qint64> processId;
    // The desktop-file id or WM_CLASS class the window carries; may be empty.
    QString applicationId;
    bool operator==(const CaptureWindow&) const = default;
};

// Everything the desktop lets the program capture.
struct ShareableScreenContent
{
    QList<CaptureDisplay> displays;
    QList<CaptureWindow> windows;
    bool operator==(const ShareableScreenContent&) const = default;
};

// One still picture: a display, or a rectangle of it in display-local points (origin at the
// display's top-left corner), scaled into `outputPixelSize`, with the listed windows left out.
struct ScreenshotRequest
{
    QString displayName;
    std::optional<QRectF> sourceRect;
    QSize outputPixelSize;
    std::vector<std::uint32_t> excludedWindowIds;
    bool operator==(const ScreenshotRequest&) const = default;
};

// The desktop failed to list or to capture the screen; the text says what went wrong.
class ScreenCaptureError : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

// The desktop's screen pixels. Main thread; both calls may throw ScreenCaptureError.
class ScreenCaptureSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ScreenCaptureSource() override = default;

    virtual QCoro::Task<ShareableScreenContent> shareableContent() = 0;
    // The picture at the requested size, the pointer not drawn.
    virtual QCoro::Task<QImage> screenshot(ScreenshotRequest request) = 0;
};

} // namespace plumora
