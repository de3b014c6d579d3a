#include "BenchMenuSurface.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace plumora {

QQuickItem* showBenchMenuSurface(QQmlEngine& engine, std::unique_ptr<QObject>& root, QQuickWindow& window,
                                 MenuRoutingModel& menu, MenuScaffoldModel& scaffold, QSize size,
                                 QString& error)
{
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml")));
    root.reset(component.createWithInitialProperties(
        {{QStringLiteral("menu"), QVariant::fromValue(&menu)},
         {QStringLiteral("scaffold"), QVariant::fromValue(&scaffold)}}));
    auto* surface = qobject_cast<QQuickItem*>(root.get());
    if (!surface) {
        error = component.errorString();
        return nullptr;
    }
    window.resize(size);
    surface->setParentItem(window.contentItem());
    window.show();
    return surface;
}

} // namespace plumora
