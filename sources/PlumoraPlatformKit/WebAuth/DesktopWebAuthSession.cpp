#include "PlumoraPlatformKit/WebAuth/DesktopWebAuthSession.h"

#include <QDesktopServices>

namespace plumora {

QCoro::Task<QUrl> DesktopWebAuthSession::authenticate(QUrl, QString)
{
    throw WebAuthSessionError(WebAuthSessionError::Kind::failedToStart);
    co_return QUrl();
}

bool DesktopWebAuthSession::openInDefaultBrowser(const QUrl& url)
{
    // Only web pages leave the program this way; anything else is refused like a failed open.
    if (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http"))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace plumora
