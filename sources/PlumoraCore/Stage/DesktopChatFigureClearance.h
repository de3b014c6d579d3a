#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace plumora {

// Keeps the open desktop chat off the companion: the docked composer, and the nook over it, move
// sideways, never up or down, when where they dock would cover the figure. Stage coordinates.
namespace DesktopChatFigureClearance {

// How far the open chat reaches around its composer's centre.
struct ChatExtent
{
    double halfWidth = 0;
    double above = 0;
    double below = 0;

    bool operator==(const ChatExtent&) const = default;
};

// The nook over the composer: its width, and its height up from its bottom edge 34 points below
// the composer's centre.
ChatExtent nookExtent(double nookWidth, double nookHeight);

// What the chat covers with its composer's centre at `composer`.
QRectF chatRect(const QPointF& composer, const ChatExtent& extent);

// The desktop kept between the chat and the figure.
inline constexpr double figureGap = 12;
// How far inside the stage's side edges the dock keeps the composer.
inline constexpr double edgeMargin = 12;

// Whether the chat with its composer at `composer` comes within the gap of `figure`; an empty
// figure is never covered.
bool covers(const QPointF& composer, const ChatExtent& extent, const QRectF& figure);

// Where the composer's centre goes for the chat to leave `figure` in sight: `docked` when the chat
// there clears it; otherwise beside the figure, on the side nearer `docked` that has room, the
// composer kept inside the stage as the dock keeps it; where neither side has room, the side
// that covers less of the figure.
QPointF composerPosition(const QPointF& docked, const ChatExtent& extent, const QRectF& figure,
                         const QSizeF& stageSize, double composerHalfWidth);

// The sideways shift of the composer from where it docks while the chat is open (none while it is
// closed): decided afresh as the chat opens; then kept while `holding` (the figure or the chat is
// on the move) and while the chat at its shifted place leaves the figure clear, so the chat does
// not hop about as the figure passes; decided afresh once the figure has come to rest under it.
std::optional<double> nextShift(const std::optional<double>& previous, bool chatOpen, bool holding,
                                const QPointF& docked, const ChatExtent& extent, const QRectF& figure,
                                const QSizeF& stageSize, double composerHalfWidth);

// The composer's centre for `docked` moved by `shift`, kept inside the stage as the dock keeps it.
QPointF shifted(const QPointF& docked, double shift, const QSizeF& stageSize, double composerHalfWidth);

} // namespace DesktopChatFigureClearance

} // namespace plumora
