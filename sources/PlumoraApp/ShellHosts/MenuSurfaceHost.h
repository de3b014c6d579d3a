#pragma once

#include <QPointF>
#include <QSizeF>

namespace plumora {

// What the menu surface tells the window that hosts it (MenuPanelModel's reports, connected by
// MenuSurfaceHostConnection). The tray's panel implements it; a surface without a host computes
// everything and reports to nobody. Points are global, y down.
class MenuSurfaceHost
{
public:
    virtual ~MenuSurfaceHost();

    // The size the panel should take for what it shows now; sent on every layout pass, also
    // when it did not change.
    virtual void menuPreferredSizeChanged(QSizeF size) = 0;
    // A file picker or another modal interface covers the panel: outside clicks must not close it.
    virtual void menuSystemModalPresentationChanged(bool presented) = 0;
    // The panel is dragged by its header.
    virtual void menuDragBegan(QPointF pointer) = 0;
    virtual void menuDragChanged(QPointF pointer) = 0;
    // The last position, kept as the panel's place.
    virtual void menuDragEnded(QPointF pointer) = 0;
    // Back to the default place under the tray icon.
    virtual void menuResetRequested() = 0;
    // A system file picker closed: bring the application and the panel back to the front.
    virtual void restoreMenuAfterSystemPicker() = 0;
};

} // namespace plumora
