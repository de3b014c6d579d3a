#include "PlumoraApp/Shell/IncomingLinkPolicy.h"

namespace plumora::IncomingLinkPolicy {

namespace {

IncomingLinkPolicy::Verdict refuseLink(const char* reason)
{
    return {std::nullopt, QString::fromLatin1(reason)};
}

} // namespace

Verdict evaluate(const QString& text)
{
    if (text.isEmpty())
        return refuseLink("the link is empty");
    if (text.toUtf8().size() > maximumLinkBytes)
        return refuseLink("the link is longer than 2048 bytes");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuseLink("the link is not a valid URL");
    // QUrl keeps scheme and host in lower case, so "FABLEWISP://Auth-Callback" matches too.
    if (url.scheme() != QStringLiteral("fablewisp"))
        return refuseLink("the link is not a fablewisp: link");
    const QString host = url.host();
    if (host != QStringLiteral("auth-callback") && host != QStringLiteral("shop-callback"))
        return refuseLink("the link names no callback the program takes");
    if (!url.userInfo().isEmpty() || url.port() != -1)
        return refuseLink("the link carries a user name or a port");
    return {url, {}};
}

} // namespace plumora::IncomingLinkPolicy
