#pragma once

#include "PlumoraApp/Chat/ScreenContextPayload.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class PlumoraScreenContextCapture;
class PointerSource;

// Whether a chat question is about what is on the screen: it contains one of the trigger
// phrases anywhere, after trimming and lower-casing. Pure.
namespace ScreenContextRelevancePolicy {
bool shouldAttachScreen(const QString& question);
} // namespace ScreenContextRelevancePolicy

// How taking the chat's screen picture went.
struct ScreenContextResult
{
    enum class Kind { captured, permissionDenied, captureFailed, unavailable };

    Kind kind = Kind::unavailable;
    // Set for captured only.
    std::optional<ScreenContextPayload> payload;

    static ScreenContextResult captured(ScreenContextPayload payload)
    {
        return {Kind::captured, std::move(payload)};
    }
    static ScreenContextResult failed(Kind kind) { return {kind, std::nullopt}; }
    bool operator==(const ScreenContextResult&) const = default;
};

// Takes the picture of the screen under the pointer for a chat question: a JPEG of at most
// 1280 pixels on its longer side, quality 0.8, without the program's own windows. Main thread.
class ScreenContextCapture
{
public:
    static constexpr int maxLongEdgePixels = 1280;
    static constexpr double jpegQuality = 0.8;

    struct Parts
    {
        PlumoraScreenContextCapture& capture;
        const ScreenProvider& screens;
        const PointerSource& pointer;
    };

    explicit ScreenContextCapture(Parts parts);

    QCoro::Task<ScreenContextResult> capture();

    // The picture for a question when screen questions are on (`screenAwareQAEnabled`) and the
    // question is about the screen; none otherwise and whenever the capture fails.
    QCoro::Task<std::optional<ScreenContextPayload>> captureScreenContextIfNeeded(QString question,
                                                                                  bool screenAwareQAEnabled);

    // The first screen whose frame holds the point (left and top edges in, right and bottom
    // out), else the preferred screen; none without screens.
    static std::optional<ScreenInfo> screenForPointer(QPointF point, const QList<ScreenInfo>& screens);

private:
    PlumoraScreenContextCapture& m_capture;
    const ScreenProvider& m_screens;
    const PointerSource& m_pointer;
};

} // namespace plumora
