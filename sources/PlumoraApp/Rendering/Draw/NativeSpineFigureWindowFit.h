#pragma once

#include <QRectF>
#include <QStringView>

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

} // namespace plumora
