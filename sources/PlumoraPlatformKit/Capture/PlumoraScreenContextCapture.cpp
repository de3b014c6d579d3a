#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"

#include "PlumoraPlatformKit/Capture/CaptureGeometry.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace plumora {

PlumoraScreenContextCapture::PlumoraScreenContextCapture(
    PlumoraScreenCaptureShareableContentCache& cache, PrivacyPermissions& permissions, Identity identity,
    std::function<BrowserAwarenessPolicyOutcome()> browserPolicy)
    : m_cache(cache), m_permissions(permissions), m_identity(std::move(identity)),
      m_browserPolicy(std::move(browserPolicy))
{
}

bool PlumoraScreenContextCapture::suppressed() const
{
    return m_browserPolicy && !m_browserPolicy().isAllow();
}

std::vector<std::uint32_t> PlumoraScreenContextCapture::ownWindows(const ShareableScreenContent& content,
                                                                   const Identity& identity)
{
    const QString ownId = identity.applicationId.trimmed().toLower();
    std::vector<std::uint32_t> ids;
    for (const CaptureWindow& window : content.windows) {
        const bool sameProcess = window.processId && *window.processId == identity.processId;
        const QString id = window.applicationId.trimmed().toLower();
        if (sameProcess || (!ownId.isEmpty() && id == ownId))
            ids.push_back(window.windowId);
    }
    return ids;
}

QCoro::Task<std::optional<PlumoraScreenContextResult>>
PlumoraScreenContextCapture::captureScreenContext(CaptureScreen screen, int maxLongEdgePixels,
                                                  double jpegQuality)
{
    using Kind = PlumoraDesktopPhotoCaptureError::Kind;
    if (suppressed())
        co_return std::nullopt;
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> asking = plumoraScreenCaptureAllowed(m_permissions);
    if (!co_await std::move(asking))
        throw PlumoraDesktopPhotoCaptureError(Kind::screenRecordingDenied);

    const ShareableScreenContent content = co_await m_cache.shareableContent(false);
    std::vector<std::uint32_t> own = ownWindows(content, m_identity);
    const auto context = co_await m_cache.displayContext(screen.name, std::move(own));
    if (!context)
        co_return std::nullopt;

    const double scale = std::max(screen.backingScaleFactor, context->display.pointPixelScale);
    const QSize size =
        CaptureGeometry::screenContextPixelSize(context->display.frame.size(), scale, maxLongEdgePixels);
    // Built apart: GCC 12 destroys a braced temporary inside co_await twice.
    ScreenshotRequest request{context->display.name, std::nullopt, size, context->excludedWindowIds};
    const QImage image = co_await m_cache.source().screenshot(std::move(request));
    // The page may have changed while the picture was taken.
    if (suppressed())
        co_return std::nullopt;

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    const int quality = int(std::lround(std::clamp(jpegQuality, 0.0, 1.0) * 100));
    if (image.isNull() || !image.save(&buffer, "JPEG", quality) || jpeg.isEmpty())
        throw PlumoraDesktopPhotoCaptureError(Kind::imageEncodingFailed);
    PlumoraScreenContextResult result{jpeg, image.width(), image.height(), screen.frame, screen.frame.size()};
    co_return PlumoraScreenContextResult(std::move(result));
}

} // namespace plumora
