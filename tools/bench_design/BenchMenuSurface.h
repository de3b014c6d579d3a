#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QObject;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace plumora {

class MenuRoutingModel;
class MenuScaffoldModel;

// Builds the panel's surface over `menu` and `scaffold` into `root` and shows it in `window`,
// resized to `size`; the surface, or null with the component's errors in `error`.
QQuickItem* showBenchMenuSurface(QQmlEngine& engine, std::unique_ptr<QObject>& root, QQuickWindow& window,
                                 MenuRoutingModel& menu, MenuScaffoldModel& scaffold, QSize size,
                                 QString& error);

} // namespace plumora
