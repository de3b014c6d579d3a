#pragma once

#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// Where a furniture drag over the room points and which slot a drop goes to. A slot's boxes are
// its unframed frame at its anchor and its mirror anchor, in surface points; a box holds a point
// on its left or top edge but not one on its right or bottom edge.
namespace NookDropResolver {

std::vector<QRectF> boxes(const PlumoraNookSlot& slot, QSizeF surface);
bool boxContains(const QRectF& box, QPointF point);
// The active slots under the point, front-most first (equal z-indices keep the scene's order).
std::vector<PlumoraNookSlot> containingSlots(const PlumoraNookScene& scene,
                                             const PlumoraCompanionNookCustomizationState& state,
                                             QSizeF surface, QPointF point);
// The slot to highlight while dragging: the front-most under the point, whatever is dragged.
std::optional<QString> targetedSlotID(const PlumoraNookScene& scene,
                                      const PlumoraCompanionNookCustomizationState& state, QSizeF surface,
                                      QPointF point);
// The slot a dropped item id goes to: the front-most slot under the point that takes the item's
// kind, else the front-most one (also for an id the scene does not list); none away from every
// slot.
std::optional<QString> dropSlotID(const PlumoraNookScene& scene,
                                  const PlumoraCompanionNookCustomizationState& state, QSizeF surface,
                                  QPointF point, const QString& itemID);

} // namespace NookDropResolver

} // namespace plumora
