#pragma once

#include <QPointF>
#include <QRectF>

namespace plumora {

// The one conversion between the platform's global coordinates and stage coordinates. Both are
// y-down with a top-left origin (the platform reports Qt's global coordinates, the stage is the
// overlay window's area), so a stage point is the global point less the stage's top-left
// corner. Window and screen rectangles from the platform therefore convert by translation
// alone: a window's top edge stays its smallest y. Rules first written for a y-up screen
// space are translated by meaning where they are implemented (see ScreenGeometry), never by
// flipping values here.
namespace StageCoordinates {

inline QPointF toStage(const QPointF& global, const QRectF& stageFrame)
{
    return global - stageFrame.topLeft();
}

inline QPointF toGlobal(const QPointF& stagePoint, const QRectF& stageFrame)
{
    return stagePoint + stageFrame.topLeft();
}

inline QRectF toStage(const QRectF& global, const QRectF& stageFrame)
{
    return global.translated(-stageFrame.topLeft());
}

// Height of a global y above the stage floor (the stage's bottom edge).
inline double heightAboveFloor(double globalY, const QRectF& stageFrame)
{
    return stageFrame.bottom() - globalY;
}

} // namespace StageCoordinates

} // namespace plumora
