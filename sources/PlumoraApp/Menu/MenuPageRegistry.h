#pragma once

#include "PlumoraApp/Menu/PlumoraMenuTab.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// Which view the panel shows for each route. The feature that owns a page registers its QML
// component when it is built; a route nobody registered has no page, and the panel shows an
// empty route card for it. A page that needs a part of its own feature (the menu's parts come
// through the surface) gets it typed, as its `model`: the feature hands the part in with the
// component, and the page declares `required property <PartType> model`.
class MenuPageRegistry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    using QObject::QObject;

    // Registers (or replaces) the page of a route. Refused, with a warning, for an invalid or
    // relative URL.
    bool registerPage(const PlumoraMenuRoute& route, const QUrl& component);
    // The same by route name ("home", "communityChat"); refused for a name that is no route.
    bool registerPage(const QString& routeName, const QUrl& component);
    // Forgets a route's page; answers whether there was one.
    bool unregisterPage(const PlumoraMenuRoute& route);
    // The part a page component is made over, wherever it shows (a route's page or the lock
    // card); null forgets it. The part outlives the panel.
    void setPageModel(const QUrl& component, QObject* model);

    // A piece of a page that a feature above the page draws (the settings page's integrations
    // section), registered by a name the page asks for; its part comes through setPageModel as a
    // page's does.
    void registerContent(const QString& name, const QUrl& component);
    void unregisterContent(const QString& name);
    // An empty URL when nothing is registered under the name.
    Q_INVOKABLE QUrl contentUrl(const QString& name) const { return m_contents.value(name); }

    std::optional<QUrl> page(const PlumoraMenuRoute& route) const;
    // The page of a route name; an empty URL when there is none or the name is no route.
    Q_INVOKABLE QUrl pageUrl(const QString& routeName) const;
    Q_INVOKABLE bool hasPage(const QString& routeName) const;
    // The part a page component is made over; null for a page that takes none.
    Q_INVOKABLE QObject* pageModel(const QUrl& component) const;

Q_SIGNALS:
    // A page or a content was registered, replaced or forgotten.
    void pagesChanged();

private:
    QHash<QString, QUrl> m_pages; // by route name
    QHash<QString, QUrl> m_contents;
    QHash<QUrl, QPointer<QObject>> m_pageModels;
};

} // namespace plumora
