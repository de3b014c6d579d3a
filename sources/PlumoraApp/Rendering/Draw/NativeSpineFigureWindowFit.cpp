#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowFit.h"

#include <QQuickItem>

#include <algorithm>

namespace plumora {

namespace {

// The first item of the subtree under `item` (itself included) drawing over `rect`.
const QQuickItem* firstDrawingWithin(const QQuickItem* item, const QRectF& rect)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    const bool hasContents = item->flags().testFlag(QQuickItem::ItemHasContents);
    // Mapped only where the answer matters: an item's bounds are asked for only when it draws or
    // clips what it holds.
    if (hasContents || item->clip()) {
        const QRectF bounds = item->mapRectToScene(item->boundingRect());
        const bool meets = bounds.intersects(rect);
        if (hasContents && meets)
            return item;
        if (item->clip() && !meets)
            return nullptr;
    }
    const QList<QQuickItem*> children = item->childItems();
    for (const QQuickItem* child : children)
        if (const QQuickItem* found = firstDrawingWithin(child, rect))
            return found;
    return nullptr;
}

// Whether `parent`'s own contents are painted over its children below it (negative z), where its
// bounds reach.
bool drawsOverChildBelow(const QQuickItem* parent)
{
    return parent->flags().testFlag(QQuickItem::ItemHasContents) && parent->isVisible() &&
           parent->opacity() > 0;
}

// Whether `sibling` is painted after `item` among their parent's children: Qt Quick paints
// children by their z, those of equal z in the order they were added.
bool paintedAfter(const QQuickItem* sibling, const QQuickItem* item, bool siblingComesLater)
{
    return sibling->z() > item->z() || (sibling->z() == item->z() && siblingComesLater);
}

// Walks what Qt Quick paints over `item`: every sibling subtree painted after it or after one of
// its ancestors (`onSibling`), and every ancestor whose own contents cover a child below it
// (`onParentOver`). A visit answering true ends the walk.
template <typename OnSibling, typename OnParentOver>
void walkPaintedOver(const QQuickItem& item, OnSibling onSibling, OnParentOver onParentOver)
{
    for (const QQuickItem* at = &item; const QQuickItem* parent = at->parentItem(); at = parent) {
        const QList<QQuickItem*> siblings = parent->childItems();
        bool later = false;
        for (const QQuickItem* sibling : siblings) {
            if (sibling == at) {
                later = true;
                continue;
            }
            if (paintedAfter(sibling, at, later) && onSibling(sibling))
                return;
        }
        // A child below its parent (negative z) is painted over by the parent's own contents.
        if (at->z() < 0 && drawsOverChildBelow(parent) && onParentOver(parent))
            return;
    }
}

} // namespace

NativeSpineFigureWindowChoice nativeSpineFigureWindowChoice()
{
    const QByteArray asked = qgetenv("PLUMORA_FIGURE_WINDOW");
    if (asked == "0")
        return NativeSpineFigureWindowChoice::never;
    if (asked == "1")
        return NativeSpineFigureWindowChoice::always;
    return NativeSpineFigureWindowChoice::wherePlatformHolds;
}

bool nativeSpineFigureWindowPlatformHolds(NativeSpineFigureWindowChoice choice, QStringView platformName)
{
    switch (choice) {
    case NativeSpineFigureWindowChoice::never:
        return false;
    case NativeSpineFigureWindowChoice::always:
        return true;
    case NativeSpineFigureWindowChoice::wherePlatformHolds:
        return platformName == QLatin1String("xcb");
    }
    return false;
}

bool nativeSpineItemShowsAsItsPicture(const QQuickItem& item, const QRectF& sceneRect)
{
    for (const QQuickItem* at = &item; at; at = at->parentItem()) {
        if (at->opacity() < 1.0)
            return false;
        if (at != &item && at->clip() && !at->mapRectToScene(at->boundingRect()).contains(sceneRect))
            return false;
    }
    return true;
}

const QQuickItem* nativeSpineItemDrawnOver(const QQuickItem& item, const QRectF& sceneRect)
{
    const QQuickItem* found = nullptr;
    walkPaintedOver(
        item,
        [&](const QQuickItem* sibling) {
            found = firstDrawingWithin(sibling, sceneRect);
            return found != nullptr;
        },
        [&](const QQuickItem* parent) {
            if (parent->mapRectToScene(parent->boundingRect()).intersects(sceneRect))
                found = parent;
            return found != nullptr;
        });
    return found;
}

NativeSpineItemsDrawnOver::NativeSpineItemsDrawnOver(const QQuickItem& item)
{
    // The same walk as nativeSpineItemDrawnOver's, keeping every item it could name.
    walkPaintedOver(
        item,
        [this](const QQuickItem* sibling) {
            collect(sibling);
            return false;
        },
        [this](const QQuickItem* parent) {
            m_drawing.push_back({parent, parent->mapRectToScene(parent->boundingRect()), 0, 0});
            return false;
        });
}

void NativeSpineItemsDrawnOver::collect(const QQuickItem* item)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const bool hasContents = item->flags().testFlag(QQuickItem::ItemHasContents);
    const QRectF bounds = hasContents || item->clip() ? item->mapRectToScene(item->boundingRect()) : QRectF();
    if (hasContents) {
        m_drawing.push_back({item, bounds, m_clips.size(), m_openClips.size()});
        m_clips.insert(m_clips.end(), m_openClips.begin(), m_openClips.end());
    }
    // Where an item that draws meets a rectangle it is named before its children; where it
    // does not and clips them, none of them meets it either.
    if (item->clip())
        m_openClips.push_back(bounds);
    const QList<QQuickItem*> children = item->childItems();
    for (const QQuickItem* child : children)
        collect(child);
    if (item->clip())
        m_openClips.pop_back();
}

const QQuickItem* NativeSpineItemsDrawnOver::over(const QRectF& sceneRect) const
{
    for (const Drawing& drawing : m_drawing) {
        if (!drawing.bounds.intersects(sceneRect))
            continue;
        const auto clipsBegin = m_clips.begin() + std::ptrdiff_t(drawing.firstClip);
        if (std::all_of(clipsBegin, clipsBegin + std::ptrdiff_t(drawing.clipCount),
                        [&](const QRectF& clip) { return clip.intersects(sceneRect); }))
            return drawing.item;
    }
    return nullptr;
}

} // namespace plumora
