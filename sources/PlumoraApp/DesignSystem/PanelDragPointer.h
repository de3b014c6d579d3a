#pragma once

#include <QPointF>

namespace plumora {

// Where the pointer is on the screen while it drags one of this program's panels. A panel drag
// only needs the pointer over the panel, where the panel's own events keep Qt's cursor current;
// the desktop's pointer (PointerSource) is for the pointer anywhere on the desktop.
class PanelDragPointer
{
public:
    virtual QPointF screenPosition() const = 0;

protected:
    ~PanelDragPointer() = default;
};

// Qt's cursor position, which follows the pointer over the program's windows.
class QtCursorPanelDragPointer final : public PanelDragPointer
{
public:
    QPointF screenPosition() const override;
};

} // namespace plumora
