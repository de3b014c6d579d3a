// A web module whose page view does not compile: the module loads, its pages cannot be made.

#include "PlumoraApp/Browser/BrowserWebEngine.h"

#include <QObject>

namespace plumora::testing {

class BrowserBrokenPageModule : public QObject, public BrowserWebEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlumoraBrowserWebEngine_iid)
    Q_INTERFACES(plumora::BrowserWebEngine)

public:
    std::unique_ptr<QObject> makeProfile(const QString&, const QString&) override
    {
        return std::make_unique<QObject>();
    }
    QUrl pageView() const override { return QUrl(QStringLiteral("qrc:/no/such/BrowserWebTab.qml")); }
};

} // namespace plumora::testing

#include "BrowserBrokenPageModule.moc"
