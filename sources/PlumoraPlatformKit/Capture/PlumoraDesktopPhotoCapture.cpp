#include "PlumoraPlatformKit/Capture/PlumoraDesktopPhotoCapture.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Capture/CaptureFileNames.h"
#include "PlumoraPlatformKit/Capture/CaptureGeometry.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace plumora {

namespace {

QString photoErrorDescription(PlumoraDesktopPhotoCaptureError::Kind kind, const QString& underlying)
{
    using Kind = PlumoraDesktopPhotoCaptureError::Kind;
    switch (kind) {
    case Kind::saveFailed:
        return QStringLiteral("Fablewisp couldn't save the photo: ") + underlying;
    case Kind::unavailableScreen:
        return QStringLiteral("Fablewisp couldn't find the current display.");
    case Kind::screenRecordingDenied:
        return QStringLiteral("Fablewisp needs Screen Recording access before it can save a photo.");
    case Kind::screenRecordingRestartRequired:
        return QStringLiteral(
            "Fablewisp needs to relaunch after Screen Recording was granted before it can save a photo.");
    case Kind::captureFailed:
        return QStringLiteral("Fablewisp couldn't capture the current display.");
    case Kind::imageEncodingFailed:
        return QStringLiteral("Fablewisp couldn't prepare the captured photo.");
    }
    return {};
}

} // namespace

PlumoraDesktopPhotoCaptureError::PlumoraDesktopPhotoCaptureError(Kind kind, const QString& underlying)
    : PlumoraError(photoErrorDescription(kind, underlying).toStdString()), m_kind(kind),
      m_description(photoErrorDescription(kind, underlying))
{
}

QString plumoraCaptureSaveDirectory(const QString& picturesFolder)
{
    return picturesFolder.isEmpty() ? QDir::homePath() : picturesFolder;
}

QCoro::Task<bool> plumoraScreenCaptureAllowed(PrivacyPermissions& permissions)
{
    if (permissions.isGranted(PlumoraPrivacyPermission::screenRecording))
        co_return true;
    // The program keeps the grant itself, so a yes takes effect at once: no relaunch.
    co_return co_await permissions.requestOrOpenSettingsIfNeeded(PlumoraPrivacyPermission::screenRecording);
}

PlumoraDesktopPhotoCapture::PlumoraDesktopPhotoCapture(Parts parts)
    : m_cache(parts.cache), m_permissions(parts.permissions), m_clock(parts.clock),
      m_saveDirectory(std::move(parts.saveDirectory))
{
}

QCoro::Task<PlumoraDesktopPhotoCaptureResult> PlumoraDesktopPhotoCapture::capture(
    CaptureScreen screen, std::optional<QImage> brandMark, std::optional<QRectF> cropRectInScreenPoints,
    std::vector<std::uint32_t> excludedWindowIDs, std::optional<QRectF> keepClear)
{
    using Kind = PlumoraDesktopPhotoCaptureError::Kind;
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> asking = plumoraScreenCaptureAllowed(m_permissions);
    if (!co_await std::move(asking))
        throw PlumoraDesktopPhotoCaptureError(Kind::screenRecordingDenied);

    const auto context = co_await m_cache.displayContext(screen.name, std::move(excludedWindowIDs));
    if (!context)
        throw PlumoraDesktopPhotoCaptureError(Kind::unavailableScreen);

    ScreenshotRequest request{context->display.name, std::nullopt, {}, context->excludedWindowIds};
    const double scale = std::max(context->display.pointPixelScale, screen.backingScaleFactor);
    QSizeF points = context->display.frame.size();
    QPointF origin = screen.frame.topLeft();
    if (cropRectInScreenPoints) {
        const auto clipped = CaptureGeometry::clippedCrop(*cropRectInScreenPoints, screen.frame);
        if (!clipped)
            throw PlumoraDesktopPhotoCaptureError(Kind::captureFailed);
        points = clipped->size();
        origin = clipped->topLeft();
        request.sourceRect = CaptureGeometry::sourceRectInDisplayPoints(*clipped, screen.frame);
    }
    request.outputPixelSize = CaptureGeometry::photoPixelSize(points, scale);
    const QImage captured = co_await m_cache.source().screenshot(std::move(request));
    // The companion in the picture's pixels.
    QRectF keepClearPixels;
    if (keepClear && !captured.isNull() && points.width() > 0 && points.height() > 0) {
        const double sx = captured.width() / points.width();
        const double sy = captured.height() / points.height();
        const QRectF local = keepClear->translated(-origin);
        keepClearPixels = QRectF(local.x() * sx, local.y() * sy, local.width() * sx, local.height() * sy);
    }

    if (!QDir().mkpath(m_saveDirectory))
        throw IoError(m_saveDirectory, QStringLiteral("the folder could not be created"));
    const QString path =
        CaptureFileNames::availableFile(m_saveDirectory, QString::fromLatin1(CaptureFileNames::photoPrefix),
                                        m_clock.now(), QStringLiteral("png"));

    QByteArray png;
    {
        const QImage image = composed(captured, brandMark, keepClearPixels);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            throw PlumoraDesktopPhotoCaptureError(Kind::imageEncodingFailed);
    }
    if (const std::optional<IoError> failure = writeFileAtomically(path, png))
        throw PlumoraDesktopPhotoCaptureError(Kind::saveFailed, QString::fromStdString(failure->what()));
    PlumoraDesktopPhotoCaptureResult result{QUrl::fromLocalFile(path)};
    co_return PlumoraDesktopPhotoCaptureResult(std::move(result));
}

QImage PlumoraDesktopPhotoCapture::composed(const QImage& captured, const std::optional<QImage>& brandMark,
                                            const QRectF& keepClear)
{
    if (captured.isNull())
        return {};
    QImage canvas = captured.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!brandMark || brandMark->isNull())
        return canvas;
    const std::optional<CaptureGeometry::BrandMarkLayout> placed =
        CaptureGeometry::brandMarkLayoutClearOf(brandMark->size(), canvas.size(), keepClear);
    if (!placed)
        return canvas;
    const CaptureGeometry::BrandMarkLayout& layout = *placed;
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath backdrop;
    backdrop.addRoundedRect(layout.backdrop, layout.cornerRadius, layout.cornerRadius);
    painter.fillPath(backdrop, QColor::fromRgbF(0, 0, 0, 0.3f));
    // The mark's soft shadow: the mark's shape in black, blurred by drawing it a few times.
    QImage shadow = brandMark->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&shadow);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shadow.rect(), Qt::black);
    }
    const QRectF shadowRect = layout.mark.translated(0, 2);
    constexpr int kPhotoShadowTaps = 5;
    painter.setOpacity(0.18 / kPhotoShadowTaps);
    for (int tap = 0; tap < kPhotoShadowTaps; ++tap) {
        const double spread = 10.0 * (tap - (kPhotoShadowTaps - 1) / 2.0) / kPhotoShadowTaps;
        painter.drawImage(shadowRect.adjusted(-spread, -spread, spread, spread), shadow);
    }
    painter.setOpacity(0.96);
    painter.drawImage(layout.mark, *brandMark);
    return canvas;
}

} // namespace plumora
