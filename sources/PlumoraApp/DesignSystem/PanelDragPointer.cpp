#include "PlumoraApp/DesignSystem/PanelDragPointer.h"

#include <QCursor>

namespace plumora {

QPointF QtCursorPanelDragPointer::screenPosition() const
{
    return QPointF(QCursor::pos());
}

} // namespace plumora
