#include "PlumoraApp/Browser/BrowserRecords.h"

#include "PlumoraApp/Browser/BrowserWelcomePage.h"

#include <QFileInfo>

namespace plumora {

BrowserTab::BrowserTab(const std::optional<QUrl>& initialURL)
{
    if (!initialURL) {
        title = QString::fromLatin1(BrowserWelcomePage::title);
        addressText = QString::fromLatin1(BrowserWelcomePage::homeAddress);
        loadRequest.html = BrowserWelcomePage::html();
        return;
    }
    currentURL = *initialURL;
    addressText = initialURL->toString(QUrl::FullyEncoded);
    title = browserTitleFor(*initialURL);
    loadRequest.url = *initialURL;
}

QString browserTitleFor(const QUrl& url)
{
    if (!url.host().isEmpty())
        return url.host();
    return QFileInfo(url.path()).fileName();
}

} // namespace plumora
