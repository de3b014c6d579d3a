#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace plumora {

// Where the left button went down: the y in the window and the point in the view.
struct NookPress
{
    double windowY = 0;
    QPointF point;
};

// What a left-button release on the nook means.
struct NookRelease
{
    enum class Kind { leftClick, editClick, dragEnded };
    Kind kind = Kind::leftClick;
    // The vertical translation of a drag, positive downwards.
    double translation = 0;

    bool operator==(const NookRelease&) const = default;
};

// The nook's press rules. The room counts only vertical movement: 5 points or more ends a drag,
// anything less (whatever the horizontal movement) is a click, in the edit zone when both the
// press and the release lie in it. The tap view counts the distance in both axes.
namespace NookPressClassifier {

constexpr double dragThreshold = 5;

// The vertical translation, positive downwards (Qt's y grows downwards).
double verticalTranslation(double pressWindowY, double currentWindowY);
// x from 96 before the right edge, 88 wide, the full height.
QRectF editZone(QSizeF view);
// A release without a recorded press is a left click.
NookRelease classifyRelease(const std::optional<NookPress>& press, double releaseWindowY,
                            QPointF releasePoint, QSizeF view);
// The tap view: a click when no press was recorded or the release lies under 5 points away.
bool isTap(const std::optional<QPointF>& press, QPointF release);

} // namespace NookPressClassifier

} // namespace plumora
