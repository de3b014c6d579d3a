#include "PlumoraApp/Shell/ApplicationActivation.h"

#include <QGuiApplication>

namespace plumora {

QtApplicationActivation::QtApplicationActivation(QObject* parent) : ApplicationActivation(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { Q_EMIT activeChanged(state == Qt::ApplicationActive); });
}

bool QtApplicationActivation::isActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace plumora
