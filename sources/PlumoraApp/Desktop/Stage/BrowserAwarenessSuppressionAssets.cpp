#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionAssets.h"

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QImageReader>

namespace plumora::BrowserAwarenessSuppressionAssets {

QUrl monkeyImageUrl(const ResourceBundle& bundle)
{
    const QString name = QStringLiteral("monkey");
    const QString extension = QStringLiteral("png");
    std::optional<QString> path = bundle.filePath(name, extension, QStringLiteral("BrowserAwareness"));
    if (!path)
        path = bundle.filePath(name, extension);
    // An unreadable file gives no picture; the notch then draws the fallback symbol.
    if (!path || !QImageReader(*path).canRead())
        return {};
    return QUrl::fromLocalFile(*path);
}

QUrl monkeyImageUrl()
{
    static const QUrl url = monkeyImageUrl(PlumoraAppResourceBundle::bundle());
    return url;
}

} // namespace plumora::BrowserAwarenessSuppressionAssets
