#pragma once

#include <QRectF>
#include <QStringView>

#include <vector>

class QQuickItem;

namespace plumora {

// Whether a figure may be drawn in a window of its own, as PLUMORA_FIGURE_WINDOW says: "0" never
// (the benchmarks' way to measure the scene's path), "1" on any windowing system, otherwise where
// the platform holds it.
enum class NativeSpineFigureWindowChoice {
    wherePlatformHolds,
    always,
    never,
};

NativeSpineFigureWindowChoice nativeSpineFigureWindowChoice();

// Whether the windowing system named `platformName` (Qt's platform plugin) shows a window of the
// figure's own over its scene's window as one picture: on X11, whose windows are transparent
// while a compositing manager runs (without one the overlay does not show at all). A Wayland
// compositor places a program's windows itself, so there the figure stays in the overlay.
bool nativeSpineFigureWindowPlatformHolds(NativeSpineFigureWindowChoice choice, QStringView platformName);

// Whether `item` shows in its window exactly as its own picture would at `sceneRect` (its bounds
// in the scene), cut to the window: every item it lies in fully opaque and none clipping any of it.
bool nativeSpineItemShowsAsItsPicture(const QQuickItem& item, const QRectF& sceneRect);

// The first item of the window found drawing over `sceneRect` after `item` in the window's paint
// order (an item with contents, shown and not fully transparent, whose bounds meet the rectangle);
// null when `item` is drawn last there.
const QQuickItem* nativeSpineItemDrawnOver(const QQuickItem& item, const QRectF& sceneRect);

// The items of a window drawn over an item, as they stand now, for asking where that item may go
// without another frame of the window: while the window draws none, none of them changed. It
// answers as nativeSpineItemDrawnOver would for any rectangle, up to which item it names first.
class NativeSpineItemsDrawnOver
{
public:
    explicit NativeSpineItemsDrawnOver(const QQuickItem& item);

    // An item drawn over `sceneRect`, or null.
    const QQuickItem* over(const QRectF& sceneRect) const;

private:
    // An item that draws, its bounds in the scene, and the items between it and the one drawn
    // over that clip it (their bounds in m_clips, from `firstClip` on).
    struct Drawing
    {
        const QQuickItem* item;
        QRectF bounds;
        std::size_t firstClip;
        std::size_t clipCount;
    };
    void collect(const QQuickItem* item);

    std::vector<Drawing> m_drawing;
    std::vector<QRectF> m_clips;
    // The clips of the items the collection is inside.
    std::vector<QRectF> m_openClips;
};

} // namespace plumora
