#pragma once

#include <QUrl>

class QQuickView;

namespace plumora {

// The resource URL of a view of the Plumora.Shell module: shellQmlUrl(u"OverlayRoot").
QUrl shellQmlUrl(QStringView viewName);

// Loads `url` into `view` and logs every error; true when the root object is ready.
bool loadQuickView(QQuickView& view, const QUrl& url);

} // namespace plumora
