#pragma once

#include "PlumoraPlatformKit/Browser/BrowserAwarenessPolicy.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopPhotoCapture.h"

#include <QByteArray>

#include <functional>

namespace plumora {

// The picture of a screen the chat sends with a message, and where that screen is.
struct PlumoraScreenContextResult
{
    QByteArray jpegData;
    int widthPx = 0;
    int heightPx = 0;
    // Qt global points, y down.
    QRectF displayFrame;
    QSizeF displayPointSize;
    bool operator==(const PlumoraScreenContextResult&) const = default;
};

// One display without the program's own windows, scaled down to a longest edge and encoded as
// JPEG. Main thread.
class PlumoraScreenContextCapture
{
public:
    struct Identity
    {
        qint64 processId = 0;
        // The program's desktop-file id; windows of another process carrying it count as ours.
        QString applicationId;
    };

    // `browserPolicy` answers what the browser policy decides for the page in front now; a
    // hidden page is never captured.
    PlumoraScreenContextCapture(PlumoraScreenCaptureShareableContentCache& cache,
                                PrivacyPermissions& permissions, Identity identity,
                                std::function<BrowserAwarenessPolicyOutcome()> browserPolicy);

    // None when the display is not known or the browser policy hides the page in front.
    // Throws PlumoraDesktopPhotoCaptureError (denied consent, a failed encoding) or the
    // capture's own ScreenCaptureError.
    QCoro::Task<std::optional<PlumoraScreenContextResult>>
    captureScreenContext(CaptureScreen screen, int maxLongEdgePixels, double jpegQuality);

    // The windows of `content` that are the program's own, in the content's order.
    static std::vector<std::uint32_t> ownWindows(const ShareableScreenContent& content,
                                                 const Identity& identity);

private:
    bool suppressed() const;

    PlumoraScreenCaptureShareableContentCache& m_cache;
    PrivacyPermissions& m_permissions;
    Identity m_identity;
    std::function<BrowserAwarenessPolicyOutcome()> m_browserPolicy;
};

} // namespace plumora
