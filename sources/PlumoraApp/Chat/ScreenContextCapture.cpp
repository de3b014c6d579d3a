#include "PlumoraApp/Chat/ScreenContextCapture.h"

#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"
#include "PlumoraPlatformKit/Capture/ScreenCaptureSource.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <array>

namespace plumora {

namespace ScreenContextRelevancePolicy {

namespace {

// In the order they are tested; the apostrophes are the typewriter one.
constexpr std::array triggerPhrases = {
    "look at my screen",
    "can you see my screen",
    "see my screen",
    "on my screen",
    "my screen",
    "this screen",
    "read my screen",
    "look at this",
    "what does this mean",
    "what is this",
    "what's this",
    "what is that",
    "explain this",
    "explain that",
    "what does that say",
    "translate this",
    "translate that",
    "what is this charge",
    "what's this error",
    "what does this say",
    "what am i looking at",
    "this error",
    "this code",
    "this message",
};

} // namespace

bool shouldAttachScreen(const QString& question)
{
    const QString text = question.trimmed().toLower();
    if (text.isEmpty())
        return false;
    for (const char* phrase : triggerPhrases) {
        if (text.contains(QLatin1String(phrase)))
            return true;
    }
    return false;
}

} // namespace ScreenContextRelevancePolicy

ScreenContextCapture::ScreenContextCapture(Parts parts)
    : m_capture(parts.capture), m_screens(parts.screens), m_pointer(parts.pointer)
{
}

std::optional<ScreenInfo> ScreenContextCapture::screenForPointer(QPointF point,
                                                                 const QList<ScreenInfo>& screens)
{
    for (const ScreenInfo& screen : screens) {
        const QRectF& frame = screen.frame;
        if (point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() &&
            point.y() < frame.bottom())
            return screen;
    }
    return ScreenGeometry::preferredScreen(screens);
}

QCoro::Task<ScreenContextResult> ScreenContextCapture::capture()
{
    using Kind = ScreenContextResult::Kind;
    const std::optional<ScreenInfo> screen = screenForPointer(m_pointer.location(), m_screens.screens());
    if (!screen)
        co_return ScreenContextResult::failed(Kind::unavailable);
    // The capture takes the larger of this and the display's own scale.
    CaptureScreen target{screen->name, screen->frame, 1};
    std::optional<PlumoraScreenContextResult> result;
    try {
        result = co_await m_capture.captureScreenContext(std::move(target), maxLongEdgePixels, jpegQuality);
    } catch (const PlumoraDesktopPhotoCaptureError& error) {
        using Error = PlumoraDesktopPhotoCaptureError::Kind;
        const bool denied = error.kind() == Error::screenRecordingDenied ||
                            error.kind() == Error::screenRecordingRestartRequired;
        co_return ScreenContextResult::failed(denied ? Kind::permissionDenied : Kind::captureFailed);
    } catch (const PlumoraError&) {
        co_return ScreenContextResult::failed(Kind::captureFailed);
    }
    if (!result)
        co_return ScreenContextResult::failed(Kind::unavailable);
    co_return ScreenContextResult::captured(ScreenContextPayload{
        QString::fromLatin1(result->jpegData.toBase64()), QStringLiteral("image/jpeg"), result->widthPx,
        result->heightPx, result->displayFrame, result->displayPointSize});
}

QCoro::Task<std::optional<ScreenContextPayload>>
ScreenContextCapture::captureScreenContextIfNeeded(QString question, bool screenAwareQAEnabled)
{
    if (!screenAwareQAEnabled || !ScreenContextRelevancePolicy::shouldAttachScreen(question))
        co_return std::nullopt;
    ScreenContextResult result = co_await capture();
    co_return std::move(result.payload);
}

} // namespace plumora
