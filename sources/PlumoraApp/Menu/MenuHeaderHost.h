#pragma once

#include <QPointF>

namespace plumora {

// What the menu header asks of the window that hosts the panel: moving the panel with the
// pointer and putting it back at its default place. Points are screen coordinates. A host
// that cannot move the panel answers false to handlesMenuDrag(), and the header then reports no
// drag at all; the same holds for resets.
class MenuHeaderHost
{
public:
    virtual ~MenuHeaderHost();

    virtual bool handlesMenuDrag() const = 0;
    virtual bool handlesMenuReset() const = 0;
    virtual void menuDragBegan(QPointF screenPoint) = 0;
    virtual void menuDragChanged(QPointF screenPoint) = 0;
    virtual void menuDragEnded(QPointF screenPoint) = 0;
    virtual void menuResetRequested() = 0;
};

} // namespace plumora
