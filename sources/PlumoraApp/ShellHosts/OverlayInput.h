#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;
class QQuickWindow;

namespace plumora {

class OverlayInputSurfaces;

// An item of the overlay whose clickable shape is not its rectangle (the companion's
// silhouette). The overlay's click-through tracker asks it where the pointer is; while it says
// yes, the item's rectangle joins the input region.
class OverlayCompanionRegion
{
public:
    virtual ~OverlayCompanionRegion();
    // `windowPoint` in the window's coordinates.
    virtual bool companionRegionContains(const QPointF& windowPoint) const = 0;
    // How far the shape stands from its item's rectangle, which may be held still while the shape
    // moves (the figure walks in a window of its own): the rectangle that joins the input region
    // is moved by as much.
    virtual QPointF companionRegionShift() const { return {}; }
};

// Marks an item of a click-through overlay window as an interactive surface. While the item is
// visible and enabled, clicks inside its bounds go to the overlay; everywhere else they reach
// the windows below. In QML: `OverlayInput.interactive: true` on the item.
class OverlayInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OverlayInput is an attached property")
    // Named in full: the QML tooling looks the attached type up by its qualified name.
    QML_ATTACHED(plumora::OverlayInput)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)

public:
    explicit OverlayInput(QObject* item);
    ~OverlayInput() override;

    static OverlayInput* qmlAttachedProperties(QObject* object);

    bool interactive() const { return m_interactive; }
    void setInteractive(bool interactive);

signals:
    void interactiveChanged();

private:
    void joinWindowSurfaces();

    QPointer<QQuickItem> m_item;
    QPointer<OverlayInputSurfaces> m_surfaces;
    bool m_interactive = false;
};

// The interactive surfaces of one overlay window: the window's owner makes one per window;
// items marked with `OverlayInput` find it through their window and join it.
class OverlayInputSurfaces : public QObject
{
    Q_OBJECT

public:
    // Becomes a child of `window`, so it lives exactly as long as the window.
    explicit OverlayInputSurfaces(QQuickWindow& window);
    ~OverlayInputSurfaces() override;

    // The surfaces of `window`, if its owner made them.
    static OverlayInputSurfaces* of(const QQuickWindow* window);

    void add(QQuickItem* item);
    void remove(QQuickItem* item);

    // The union of the surfaces that are visible and enabled and of the shaped region the
    // pointer is over, in window coordinates, rounded out to whole pixels.
    QRegion region() const;

    // Shaped regions: `item` is the region's item (its rectangle is what joins the input
    // region), `region` answers for its shape.
    void addCompanionRegion(QQuickItem* item, const OverlayCompanionRegion* region);
    void removeCompanionRegion(QQuickItem* item);
    // The first visible and enabled shaped region containing `windowPoint`, if any.
    QQuickItem* companionRegionAt(const QPointF& windowPoint) const;
    // The shaped region whose rectangle takes clicks now; null for none.
    void setAcceptingCompanionRegion(QQuickItem* item);
    QQuickItem* acceptingCompanionRegion() const;
    // A shaped region's shift changed (see OverlayCompanionRegion): its shape and its rectangle
    // in the input region moved. Sent by the region's item.
    void announceCompanionRegionMoved();
    // Whether `windowPoint` lies in the rectangle of a visible and enabled shaped region, moved by
    // its shift: outside all of them no region takes it. Each rectangle is mapped once per frame
    // of the window and after a change of the surfaces, while the shifts are read each time, so
    // a figure walking away from its held items costs no mapping at each step.
    bool companionRegionsReach(const QPointF& windowPoint) const;

signals:
    // A surface joined or left, or one of them moved, resized, showed, hid or changed its
    // enabled state. Moves of an ancestor alone do not announce themselves: owners also read
    // the region once per frame.
    void changed();
    // A shaped region answers differently now though nothing moved (the figure's silhouette was
    // rebuilt, it stopped taking the pointer): whoever follows the pointer asks again. Sent by
    // the region's item.
    void shapeChanged();
    // A shaped region moved by its shift alone (see announceCompanionRegionMoved).
    void companionRegionMoved();

private:
    struct CompanionRegionEntry
    {
        QPointer<QQuickItem> item;
        const OverlayCompanionRegion* region = nullptr;
        // The item's rectangle in the window, before the shift; none until it is asked for.
        mutable std::optional<QRectF> windowRect;
    };
    void connectItem(QQuickItem* item);
    QPointF shiftOf(const QQuickItem* item) const;
    void forgetRegionRects();

    QList<QPointer<QQuickItem>> m_items;
    QList<CompanionRegionEntry> m_regions;
    QPointer<QQuickItem> m_accepting;
};

} // namespace plumora
