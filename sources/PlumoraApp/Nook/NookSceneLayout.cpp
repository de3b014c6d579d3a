#include "PlumoraApp/Nook/NookSceneLayout.h"

#include <algorithm>

namespace plumora::NookSceneLayout {

namespace {

QPointF pointOn(const PlumoraNookPoint& point, QSizeF surface)
{
    return {point.x * surface.width(), point.y * surface.height()};
}

QSizeF slotFrame(const PlumoraNookSlot& slot, QSizeF surface)
{
    const PlumoraNookSize frame = slot.frameSize(surface.width(), surface.height());
    return {frame.width, frame.height};
}

// The fall-back picture of a room without its background, and the art behind everything else.
NookSceneLayer backgroundLayer(const PlumoraNookScene& scene, QSizeF surface, const NookImageSizes& sizes)
{
    NookSceneLayer layer;
    layer.role = sizes(scene.background) ? NookSceneLayer::Role::background : NookSceneLayer::Role::gradient;
    layer.image = scene.background;
    layer.center = {surface.width() / 2, surface.height() / 2};
    layer.size = surface;
    return layer;
}

std::optional<NookSceneLayer> decorationLayer(const PlumoraNookFixedDecoration& decoration,
                                              const NookSceneLayoutInput& input, std::optional<double> canvas,
                                              const NookImageSizes& sizes)
{
    const std::optional<QSizeF> natural = sizes(decoration.asset);
    if (!natural)
        return std::nullopt;
    const QSizeF surface = input.surface;
    const NookArtFraming framing =
        artFraming(decoration.id, decoration.id == u"couch", decoration.id.contains(u"window"), true,
                   input.framing, surface.width());
    NookSceneLayer layer;
    layer.role = NookSceneLayer::Role::decoration;
    layer.id = decoration.id;
    layer.image = decoration.asset;
    layer.zIndex = decoration.zIndex;
    layer.center = pointOn(decoration.anchor, surface);
    layer.size =
        canvas ? *natural * (*canvas * decoration.artScale)
               : QSizeF(decoration.size.width * surface.width(), decoration.size.height * surface.height());
    layer.offset = {framing.horizontalShift, framing.lift};
    layer.scale = framing.scale;
    return layer;
}

void appendFurniture(std::vector<NookSceneLayer>& out, const PlumoraNookSlot& slot,
                     const NookSceneLayoutInput& input, std::optional<double> canvas,
                     std::optional<QPointF> couch, const NookImageSizes& sizes)
{
    const PlumoraNookFurnitureItem* item = input.scene.furnitureItem(input.state.itemID(slot, input.scene));
    if (!item)
        return;
    const PlumoraNookResource& art = item->assetForSide(slot.side());
    const std::optional<QSizeF> natural = sizes(art);
    if (!natural)
        return;
    const QSizeF surface = input.surface;
    const QSizeF frame = slotFrame(slot, surface);
    const QSizeF artSize = canvas ? *natural * *canvas : frame;
    const bool fansOutward =
        slot.id.startsWith(u"left-decor") || slot.id.startsWith(u"right-decor") || slot.tracksWindowFraming;
    const NookArtFraming framing = artFraming(slot.id, slot.id == u"couch" || slot.tracksCouchFraming,
                                              slot.id == u"window-view" || slot.tracksWindowFraming,
                                              fansOutward, input.framing, surface.width());
    const double bottomAlign = slot.alignsArtToBottom ? (frame.height() - artSize.height()) * 0.5 : 0;
    const double verticalOffset = bottomAlign + framing.lift;

    QPointF position = pointOn(slot.anchor, surface);
    // Only the flag moves a slot with the couch's zoom; the couch's own art only scales.
    if (slot.tracksCouchFraming && couch)
        position = *couch + input.framing.couchScaleBoost * (position - *couch);

    NookSceneLayer layer;
    layer.role = NookSceneLayer::Role::furniture;
    layer.id = slot.id;
    layer.image = art;
    layer.zIndex = slot.zIndex;
    layer.center = position;
    layer.size = artSize;
    layer.offset = {framing.horizontalShift, verticalOffset};
    layer.scale = framing.scale;
    out.push_back(layer);
    if (slot.mirrorAnchor) {
        layer.mirror = true;
        layer.center = pointOn(*slot.mirrorAnchor, surface);
        layer.offset = {-framing.horizontalShift, verticalOffset};
        out.push_back(layer);
    }
}

NookSceneLayer companionLayer(const PlumoraNookScene& scene, QSizeF surface)
{
    NookSceneLayer layer;
    layer.role = NookSceneLayer::Role::companion;
    layer.zIndex = scene.companionAnchor.zIndex;
    layer.center = pointOn(scene.companionAnchor.anchor, surface);
    layer.size = {scene.companionAnchor.size.width * surface.width(),
                  scene.companionAnchor.size.height * surface.height()};
    return layer;
}

void appendTargets(std::vector<NookSceneLayer>& out, const PlumoraNookSlot& slot,
                   const NookSceneLayoutInput& input)
{
    const bool interactive = isSlotInteractive(slot, input);
    const bool targeted = input.dropTargetedSlotID == slot.id;
    NookSceneLayer layer;
    layer.role = NookSceneLayer::Role::slotTarget;
    layer.id = slot.id;
    layer.title = slot.title;
    layer.zIndex = slot.zIndex + 100;
    layer.center = pointOn(slot.anchor, input.surface);
    layer.size = slotFrame(slot, input.surface);
    layer.enabled = interactive;
    layer.showsMarker = slot.showsEditingMarker;
    layer.fillOpacity = targeted ? 0.34 : interactive ? 0.2 : 0.1;
    layer.lineOpacity = targeted ? 1.0 : interactive ? 0.95 : 0.55;
    out.push_back(layer);
    if (slot.mirrorAnchor) {
        layer.mirror = true;
        layer.center = pointOn(*slot.mirrorAnchor, input.surface);
        out.push_back(layer);
    }
}

} // namespace

std::optional<double> canvasScale(const PlumoraNookScene& scene, QSizeF surface, const NookImageSizes& sizes)
{
    if (!scene.rendersAssetsAtAuthoredScale)
        return std::nullopt;
    const std::optional<QSizeF> background = sizes(scene.background);
    if (!background || background->width() <= 0 || background->height() <= 0)
        return std::nullopt;
    return std::min(surface.width() / background->width(), surface.height() / background->height());
}

std::optional<QPointF> couchAnchor(const PlumoraNookScene& scene, const NookSceneFraming& framing,
                                   QSizeF surface)
{
    if (framing.couchScaleBoost == 1)
        return std::nullopt;
    for (const PlumoraNookFixedDecoration& decoration : scene.fixedDecorations)
        if (decoration.id == u"couch")
            return pointOn(decoration.anchor, surface);
    return std::nullopt;
}

NookArtFraming artFraming(const QString& id, bool tracksCouch, bool tracksWindow, bool fansOutward,
                          const NookSceneFraming& framing, double surfaceWidth)
{
    NookArtFraming result;
    if (tracksCouch) {
        result.scale = framing.couchScaleBoost;
        result.lift = framing.couchLift;
    } else if (tracksWindow) {
        result.scale = framing.windowScaleBoost;
        result.lift = framing.windowLift;
    }
    double sign = 0;
    if (fansOutward)
        sign = id.startsWith(u"left-") ? -1 : id.startsWith(u"right-") ? 1 : 0;
    result.horizontalShift = surfaceWidth * framing.decorOutwardShift * sign;
    return result;
}

bool isSlotInteractive(const PlumoraNookSlot& slot, const NookSceneLayoutInput& input)
{
    if (const PlumoraNookFurnitureItem* selected = input.scene.furnitureItem(input.selectedFurnitureItemID))
        if (slot.accepts(selected->kind))
            return true;
    return input.state.itemID(slot, input.scene).has_value() && slot.isClearable;
}

std::vector<NookSceneLayer> layers(const NookSceneLayoutInput& input, const NookImageSizes& sizes)
{
    const std::optional<double> canvas = canvasScale(input.scene, input.surface, sizes);
    const std::optional<QPointF> couch = couchAnchor(input.scene, input.framing, input.surface);
    const std::vector<PlumoraNookSlot> active = input.scene.activeSlots(input.state);

    std::vector<NookSceneLayer> out;
    out.push_back(backgroundLayer(input.scene, input.surface, sizes));
    for (const PlumoraNookFixedDecoration& decoration : input.scene.fixedDecorations)
        if (std::optional<NookSceneLayer> layer = decorationLayer(decoration, input, canvas, sizes))
            out.push_back(*layer);
    std::vector<PlumoraNookSlot> byDepth = active;
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const PlumoraNookSlot& a, const PlumoraNookSlot& b) { return a.zIndex < b.zIndex; });
    for (const PlumoraNookSlot& slot : byDepth)
        appendFurniture(out, slot, input, canvas, couch, sizes);
    out.push_back(companionLayer(input.scene, input.surface));
    if (input.isEditing)
        for (const PlumoraNookSlot& slot : active)
            appendTargets(out, slot, input);
    // Drawn back to front; equal z-indices keep the order above, the later one in front.
    std::stable_sort(out.begin(), out.end(),
                     [](const NookSceneLayer& a, const NookSceneLayer& b) { return a.zIndex < b.zIndex; });
    return out;
}

} // namespace plumora::NookSceneLayout
