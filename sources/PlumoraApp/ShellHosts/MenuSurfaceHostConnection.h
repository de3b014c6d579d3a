#pragma once

#include <QList>
#include <QMetaObject>

namespace plumora {

class MenuPanelModel;
class MenuSurfaceHost;

// The menu surface's reports reach the host while this lives: each of the model's report signals
// calls the host's answer to it. The host outlives this. Main thread.
class MenuSurfaceHostConnection
{
public:
    struct Parts
    {
        MenuPanelModel& model;
        MenuSurfaceHost& host;
    };
    explicit MenuSurfaceHostConnection(const Parts& parts);
    ~MenuSurfaceHostConnection();
    MenuSurfaceHostConnection(const MenuSurfaceHostConnection&) = delete;
    MenuSurfaceHostConnection& operator=(const MenuSurfaceHostConnection&) = delete;

private:
    QList<QMetaObject::Connection> m_connections;
};

} // namespace plumora
