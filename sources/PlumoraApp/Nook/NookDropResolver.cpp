#include "PlumoraApp/Nook/NookDropResolver.h"

#include <algorithm>

namespace plumora::NookDropResolver {

std::vector<QRectF> boxes(const PlumoraNookSlot& slot, QSizeF surface)
{
    const PlumoraNookSize frame = slot.frameSize(surface.width(), surface.height());
    std::vector<PlumoraNookPoint> anchors{slot.anchor};
    if (slot.mirrorAnchor)
        anchors.push_back(*slot.mirrorAnchor);
    std::vector<QRectF> out;
    for (const PlumoraNookPoint& anchor : anchors)
        out.emplace_back(anchor.x * surface.width() - frame.width / 2,
                         anchor.y * surface.height() - frame.height / 2, frame.width, frame.height);
    return out;
}

bool boxContains(const QRectF& box, QPointF point)
{
    return point.x() >= box.left() && point.x() < box.left() + box.width() && point.y() >= box.top() &&
           point.y() < box.top() + box.height();
}

std::vector<PlumoraNookSlot> containingSlots(const PlumoraNookScene& scene,
                                             const PlumoraCompanionNookCustomizationState& state,
                                             QSizeF surface, QPointF point)
{
    std::vector<PlumoraNookSlot> under;
    for (const PlumoraNookSlot& slot : scene.activeSlots(state)) {
        const std::vector<QRectF> slotBoxes = boxes(slot, surface);
        if (std::any_of(slotBoxes.begin(), slotBoxes.end(),
                        [&](const QRectF& box) { return boxContains(box, point); }))
            under.push_back(slot);
    }
    std::stable_sort(under.begin(), under.end(),
                     [](const PlumoraNookSlot& a, const PlumoraNookSlot& b) { return a.zIndex > b.zIndex; });
    return under;
}

std::optional<QString> targetedSlotID(const PlumoraNookScene& scene,
                                      const PlumoraCompanionNookCustomizationState& state, QSizeF surface,
                                      QPointF point)
{
    const std::vector<PlumoraNookSlot> under = containingSlots(scene, state, surface, point);
    if (under.empty())
        return std::nullopt;
    return under.front().id;
}

std::optional<QString> dropSlotID(const PlumoraNookScene& scene,
                                  const PlumoraCompanionNookCustomizationState& state, QSizeF surface,
                                  QPointF point, const QString& itemID)
{
    const std::vector<PlumoraNookSlot> under = containingSlots(scene, state, surface, point);
    if (under.empty())
        return std::nullopt;
    if (const PlumoraNookFurnitureItem* item = scene.furnitureItem(itemID))
        for (const PlumoraNookSlot& slot : under)
            if (slot.accepts(item->kind))
                return slot.id;
    return under.front().id;
}

} // namespace plumora::NookDropResolver
