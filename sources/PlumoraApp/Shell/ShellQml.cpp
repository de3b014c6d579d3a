#include "PlumoraApp/Shell/ShellQml.h"

#include "PlumoraApp/Shell/ShellLogging.h"

#include <QQuickView>

namespace plumora {

QUrl shellQmlUrl(QStringView viewName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/%1.qml").arg(viewName));
}

bool loadQuickView(QQuickView& view, const QUrl& url)
{
    view.setSource(url);
    if (view.status() == QQuickView::Ready && view.rootObject())
        return true;
    for (const QQmlError& error : view.errors())
        qCWarning(lcShell).noquote() << "view" << url.toString() << "failed to load:" << error.toString();
    return false;
}

} // namespace plumora
