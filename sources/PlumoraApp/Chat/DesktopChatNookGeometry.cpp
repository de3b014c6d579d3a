#include "PlumoraApp/Chat/DesktopChatNookGeometry.h"

#include <algorithm>

namespace plumora::DesktopChatNookGeometry {

double nookHeight(double transcriptLayoutHeight, const std::optional<double>& preferredHeight,
                  double heightDrag)
{
    const double preferred = preferredHeight.value_or(defaultNookHeight);
    return std::min(transcriptLayoutHeight + verticalChrome,
                    std::max(preferred - heightDrag, defaultNookHeight));
}

Frame frame(const QPointF& composerPosition, double transcriptLayoutHeight,
            const std::optional<double>& preferredHeight, double heightDrag)
{
    Frame f;
    f.height = nookHeight(transcriptLayoutHeight, preferredHeight, heightDrag);
    const double bottom = composerPosition.y() + bottomBelowComposer;
    f.top = bottom - f.height;
    f.center = QPointF(composerPosition.x(), bottom - f.height / 2);
    const double transcriptTop = f.top + 44;
    f.transcriptHeight = std::max((composerPosition.y() - 28) - transcriptTop, minimumTranscriptHeight);
    f.transcriptCenter = QPointF(composerPosition.x(), transcriptTop + f.transcriptHeight / 2);
    f.topBarCenter = QPointF(composerPosition.x(), f.top + 24);
    f.resizeHandleCenter = QPointF(composerPosition.x(), f.top + 4);
    return f;
}

ChromeOpacities chromeOpacities(bool voiceModeWithoutHover, bool expanded, bool resting)
{
    if (voiceModeWithoutHover)
        return {0.24, 0.16, 0.08};
    if (!expanded)
        return {1, 1, 1};
    if (resting)
        return {0.56, 0.3, 0.16};
    return {1, 1, 1};
}

std::vector<FadeStop> fadeMaskStops(double fadeDistance, double minimumOpacity, double height)
{
    const double s = std::clamp(1 - fadeDistance / std::max(1.0, height), 0.0, 0.96);
    return {{minimumOpacity, 0},
            {minimumOpacity, s},
            {0.64, std::min(1.0, s + 0.08)},
            {1, std::min(1.0, s + 0.18)},
            {1, 1}};
}

} // namespace plumora::DesktopChatNookGeometry
