#pragma once

#include <QImage>
#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// Where a script runs: the page's own JavaScript world (its globals, as the page redefined
// them) or a world of the application's own over the same document.
enum class BrowserScriptWorld { page, application };

// What a script answered: its value (none for undefined or null), or why it failed.
struct BrowserScriptOutcome
{
    std::optional<QJsonValue> value;
    std::optional<QString> error;
};

// What the workspace asks of one tab's page. The web view host implements it over Qt WebEngine;
// tests use a fake.
class BrowserTabView
{
public:
    virtual ~BrowserTabView() = default;

    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    // Asks every media element of the page to pause, without waiting for it.
    virtual void pauseAllMediaPlayback() = 0;
    // Stops loading and shows an empty page.
    virtual void stopAndBlank() = 0;
    // The visible page; a null image when none can be taken.
    virtual QCoro::Task<QImage> snapshot() = 0;
    // Runs `script` in the page; everything it answers comes from the page and is untrusted.
    virtual QCoro::Task<BrowserScriptOutcome> runScript(QString script, BrowserScriptWorld world) = 0;
};

} // namespace plumora
