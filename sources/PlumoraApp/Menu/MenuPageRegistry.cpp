#include "PlumoraApp/Menu/MenuPageRegistry.h"

#include "PlumoraApp/Menu/MenuLogging.h"

#include <QQmlEngine>

namespace plumora {

bool MenuPageRegistry::registerPage(const PlumoraMenuRoute& route, const QUrl& component)
{
    if (!component.isValid() || component.isRelative()) {
        qCWarning(lcMenu).noquote() << "refused the page of route" << route.name()
                                    << "- not an absolute URL:" << component.toString();
        return false;
    }
    const QString name = route.name();
    if (m_pages.value(name) == component)
        return true;
    m_pages.insert(name, component);
    Q_EMIT pagesChanged();
    return true;
}

bool MenuPageRegistry::registerPage(const QString& routeName, const QUrl& component)
{
    const auto route = PlumoraMenuRoute::fromName(routeName);
    if (!route) {
        qCWarning(lcMenu).noquote() << "refused a page for" << routeName << "- no such route";
        return false;
    }
    return registerPage(*route, component);
}

bool MenuPageRegistry::unregisterPage(const PlumoraMenuRoute& route)
{
    if (m_pages.remove(route.name()) == 0)
        return false;
    Q_EMIT pagesChanged();
    return true;
}

void MenuPageRegistry::registerContent(const QString& name, const QUrl& component)
{
    if (m_contents.value(name) == component)
        return;
    m_contents.insert(name, component);
    Q_EMIT pagesChanged();
}

void MenuPageRegistry::unregisterContent(const QString& name)
{
    if (m_contents.remove(name) != 0)
        Q_EMIT pagesChanged();
}

void MenuPageRegistry::setPageModel(const QUrl& component, QObject* model)
{
    if (m_pageModels.value(component) == model)
        return;
    if (model) {
        // pageModel() hands the part to QML from a method, which would make a part without a
        // parent QML's to delete; it stays its feature's.
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
        m_pageModels.insert(component, model);
    } else
        m_pageModels.remove(component);
    Q_EMIT pagesChanged();
}

std::optional<QUrl> MenuPageRegistry::page(const PlumoraMenuRoute& route) const
{
    const auto found = m_pages.constFind(route.name());
    if (found == m_pages.constEnd())
        return std::nullopt;
    return *found;
}

QUrl MenuPageRegistry::pageUrl(const QString& routeName) const
{
    const auto route = PlumoraMenuRoute::fromName(routeName);
    return route ? page(*route).value_or(QUrl()) : QUrl();
}

bool MenuPageRegistry::hasPage(const QString& routeName) const
{
    return !pageUrl(routeName).isEmpty();
}

QObject* MenuPageRegistry::pageModel(const QUrl& component) const
{
    return m_pageModels.value(component);
}

} // namespace plumora
