#pragma once

#include "PlumoraApp/DesignSystem/PlumoraMenuDragHandle.h"
#include "PlumoraApp/Menu/MenuPanelAttention.h"
#include "PlumoraApp/Menu/MenuTabBarModel.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class Clock;
class MenuRoutingModel;
class MenuSurfaceLifecycle;
class MenuSurfaceState;
class PanelDragPointer;
class PointerSource;

// The menu panel's header: the tab bar, the drag handle above the card with its "Drag Me!" hint,
// and the drag of the whole panel by its header card. Pointer positions go to the panel's host
// through the surface lifecycle, which moves the window (and reports nothing without a host); the
// hint's state lives in the surface state.
class MenuHeaderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The tab bar's buttons.
    Q_PROPERTY(plumora::MenuTabBarModel* tabBar READ tabBar CONSTANT)
    // The handle above the card: clicks, double clicks and drags with screen points.
    Q_PROPERTY(plumora::PlumoraMenuDragHandle* dragHandle READ dragHandle CONSTANT)
    // The "Drag Me!" hint shows in place of the grip.
    Q_PROPERTY(bool dragHintVisible READ dragHintVisible NOTIFY dragHintVisibleChanged)
    // The hint's tint.
    Q_PROPERTY(QColor dragHintTint READ dragHintTint CONSTANT)
    // Whether anyone looks at the panel: the card's video holds still while no one does.
    Q_PROPERTY(plumora::MenuPanelAttention* attention READ attention CONSTANT)
    // Where the card's video stopped, in milliseconds: a card made anew (the panel builds its
    // surface again after it stayed closed) goes on from there.
    Q_PROPERTY(double backdropStoppedAt READ backdropStoppedAt WRITE setBackdropStoppedAt NOTIFY
                   backdropStoppedAtChanged)

public:
    // How long a click's "Drag Me!" hint stays.
    static constexpr Duration dragHintDuration = std::chrono::milliseconds(1350);

    struct Parts
    {
        Clock& clock;
        // Its surface state and lifecycle outlive the header.
        MenuRoutingModel& routing;
        // The desktop's pointer: the drag handle's double-click interval.
        const PointerSource& pointer;
        // The pointer's screen position while the header card drags the panel; the drag handle
        // asks it too.
        const PanelDragPointer& globalPointer;
    };

    explicit MenuHeaderModel(Parts parts, QObject* parent = nullptr);
    ~MenuHeaderModel() override;

    MenuTabBarModel* tabBar() const { return m_tabBar.get(); }
    PlumoraMenuDragHandle* dragHandle() const { return m_dragHandle.get(); }
    MenuPanelAttention* attention() const { return m_attention.get(); }
    bool dragHintVisible() const;
    QColor dragHintTint() const;
    double backdropStoppedAt() const { return m_backdropStoppedAt; }
    void setBackdropStoppedAt(double milliseconds);

    // Shows the hint and hides it `dragHintDuration` later; a newer reveal restarts that time,
    // and a dismissal scheduled by an older one never hides it.
    Q_INVOKABLE void revealMenuDragHint();
    // Hides the hint now, leaving a scheduled dismissal in place (it then finds nothing to hide).
    Q_INVOKABLE void hideMenuDragHint();

    // The header card's drag moved (past its start distance) or ended. Only the pointer's screen
    // position is reported, never the gesture's own translation, which the moving window skews.
    // The first move reports the start and the move at the same point; an end after no move
    // reports nothing.
    Q_INVOKABLE void headerDragChanged();
    Q_INVOKABLE void headerDragEnded();

Q_SIGNALS:
    void dragHintVisibleChanged();
    void backdropStoppedAtChanged();

private:
    QPointF globalPointer() const;
    void handleDoubleClick();
    void handleDragBegan(QPointF point);

    MenuSurfaceState& m_surface;
    MenuSurfaceLifecycle& m_lifecycle;
    const PanelDragPointer& m_globalPointer;
    std::unique_ptr<MenuTabBarModel> m_tabBar;
    std::unique_ptr<PlumoraMenuDragHandle> m_dragHandle;
    std::unique_ptr<MenuPanelAttention> m_attention;
    ClockTimer m_hintDismissal;
    double m_backdropStoppedAt = 0;
};

} // namespace plumora
