#include "PlumoraApp/BrowserWeb/BrowserWebEnginePlugin.h"

#include "PlumoraApp/BrowserWeb/BrowserWebProfile.h"

#include <QQuickWebEngineProfile>

namespace plumora {

std::unique_ptr<QObject> BrowserWebEnginePlugin::makeProfile(const QString& storageFolder,
                                                             const QString& cacheFolder)
{
    return BrowserWebProfile::make(storageFolder, cacheFolder);
}

QUrl BrowserWebEnginePlugin::pageView() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Plumora/BrowserWeb/BrowserWebTab.qml"));
}

} // namespace plumora
