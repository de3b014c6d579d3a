#pragma once

#include <QImage>

#include <qcoro/qcorotask.h>

namespace plumora {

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
};

} // namespace plumora
