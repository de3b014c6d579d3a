#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace plumora {

// What the workspace asks of Qt WebEngine. The module that links WebEngine implements it and is
// loaded when the workspace window is first made (BrowserWebModule), so a launch maps none of
// WebEngine's libraries.
class BrowserWebEngine
{
public:
    virtual ~BrowserWebEngine() = default;

    // The workspace's one persistent profile (a WebEngineProfile for the pages' `profile`): its
    // cookies and storage under `storageFolder`, its cache under `cacheFolder` (both made
    // owner-only), and the script that keeps every page's media muted.
    virtual std::unique_ptr<QObject> makeProfile(const QString& storageFolder,
                                                 const QString& cacheFolder) = 0;
    // The view of one tab's page: a web view and its BrowserWebViewHost, with the required
    // properties `context` (BrowserWebContext) and `tabID`.
    virtual QUrl pageView() const = 0;
};

} // namespace plumora

#define PlumoraBrowserWebEngine_iid "org.fablewisp.BrowserWebEngine/1"
Q_DECLARE_INTERFACE(plumora::BrowserWebEngine, PlumoraBrowserWebEngine_iid)
