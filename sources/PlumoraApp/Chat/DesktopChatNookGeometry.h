#pragma once

#include <QPointF>

#include <optional>
#include <vector>

namespace plumora {

// Where the docked chat nook's layers sit on the stage, from the composer's centre and the room
// the transcript layout leaves; and how its chrome and fade look. Pure.
namespace DesktopChatNookGeometry {

inline constexpr double nookWidth = 388;
// The default and smallest preferred height.
inline constexpr double defaultNookHeight = 388;
// The top bar, resize handle and composer around the transcript (40 + 14 + 8).
inline constexpr double verticalChrome = 62;
// The nook's bottom edge below the composer's centre.
inline constexpr double bottomBelowComposer = 34;
inline constexpr double topBarWidth = 376;
inline constexpr double topBarHeight = 36;
inline constexpr double resizeHandleWidth = 360;
inline constexpr double resizeHandleHeight = 8;
inline constexpr double cornerRadius = 18;
inline constexpr double minimumTranscriptHeight = 40;

struct Frame
{
    double height = 0;
    QPointF center;
    double top = 0;
    double transcriptHeight = 0;
    QPointF transcriptCenter;
    QPointF topBarCenter;
    QPointF resizeHandleCenter;

    bool operator==(const Frame&) const = default;
};

// The nook for the composer at `composerPosition`, a transcript layout `transcriptLayoutHeight`
// tall, the user's preferred height (none: 388) and the live drag of the resize handle (down
// positive): min(T + 62, max(preferred − drag, 388)) tall, its bottom 34 below the composer.
Frame frame(const QPointF& composerPosition, double transcriptLayoutHeight,
            const std::optional<double>& preferredHeight, double heightDrag);

// The nook height at the end of a resize by `heightDrag`: what the live nook showed.
double nookHeight(double transcriptLayoutHeight, const std::optional<double>& preferredHeight,
                  double heightDrag);

struct ChromeOpacities
{
    double background = 1;
    double topBar = 1;
    double resizeHandle = 1;

    bool operator==(const ChromeOpacities&) const = default;
};

// Dimmed far while voice input runs and the pointer is away, less while the chat rests.
ChromeOpacities chromeOpacities(bool voiceModeWithoutHover, bool expanded, bool resting);

// One stop of a top-to-bottom fade: opacity at a location from 0 (top) to 1 (bottom).
struct FadeStop
{
    double opacity = 0;
    double location = 0;

    bool operator==(const FadeStop&) const = default;
};

// The five stops of the fade that leaves the upper part of a view of `height` at
// `minimumOpacity` and shows it fully from `fadeDistance` above the bottom (plus 18 %).
std::vector<FadeStop> fadeMaskStops(double fadeDistance, double minimumOpacity, double height);

} // namespace DesktopChatNookGeometry

} // namespace plumora
