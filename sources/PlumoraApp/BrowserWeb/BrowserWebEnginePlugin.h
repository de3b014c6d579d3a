#pragma once

#include "PlumoraApp/Browser/BrowserWebEngine.h"

#include <QObject>

namespace plumora {

// Qt WebEngine for the browser workspace, as the module the program loads when the workspace
// window is first made.
class BrowserWebEnginePlugin : public QObject, public BrowserWebEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlumoraBrowserWebEngine_iid)
    Q_INTERFACES(plumora::BrowserWebEngine)

public:
    using QObject::QObject;

    std::unique_ptr<QObject> makeProfile(const QString& storageFolder, const QString& cacheFolder) override;
    QUrl pageView() const override;
};

} // namespace plumora
