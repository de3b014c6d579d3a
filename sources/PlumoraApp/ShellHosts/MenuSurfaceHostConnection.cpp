#include "PlumoraApp/ShellHosts/MenuSurfaceHostConnection.h"

#include "PlumoraApp/ShellHosts/MenuPanelModel.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHost.h"

namespace plumora {

MenuSurfaceHostConnection::MenuSurfaceHostConnection(const Parts& parts)
{
    MenuPanelModel& model = parts.model;
    MenuSurfaceHost* const to = &parts.host;
    m_connections = {
        QObject::connect(&model, &MenuPanelModel::menuPreferredSizeReported, &model,
                         [to](QSizeF size) { to->menuPreferredSizeChanged(size); }),
        QObject::connect(&model, &MenuPanelModel::menuSystemModalPresentationReported, &model,
                         [to](bool presented) { to->menuSystemModalPresentationChanged(presented); }),
        QObject::connect(&model, &MenuPanelModel::menuDragBeganReported, &model,
                         [to](QPointF pointer) { to->menuDragBegan(pointer); }),
        QObject::connect(&model, &MenuPanelModel::menuDragChangedReported, &model,
                         [to](QPointF pointer) { to->menuDragChanged(pointer); }),
        QObject::connect(&model, &MenuPanelModel::menuDragEndedReported, &model,
                         [to](QPointF pointer) { to->menuDragEnded(pointer); }),
        QObject::connect(&model, &MenuPanelModel::menuResetReported, &model,
                         [to] { to->menuResetRequested(); }),
        QObject::connect(&model, &MenuPanelModel::menuRestoreAfterSystemPickerReported, &model,
                         [to] { to->restoreMenuAfterSystemPicker(); }),
    };
}

MenuSurfaceHostConnection::~MenuSurfaceHostConnection()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

} // namespace plumora
