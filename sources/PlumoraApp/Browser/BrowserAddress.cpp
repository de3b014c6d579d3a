#include "PlumoraApp/Browser/BrowserAddress.h"

#include <algorithm>
#include <array>

namespace plumora::BrowserAddress {

namespace {
std::optional<QUrl> parsed(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}
} // namespace

std::optional<QUrl> urlFromTypedText(const QString& typed, const QString& homeFolder)
{
    QString text = typed;
    if (text.startsWith(QLatin1String("~/")))
        text = homeFolder + text.mid(1);
    if (text.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(text);
    if (text.startsWith(QLatin1String("localhost:")))
        return parsed(QStringLiteral("http://") + text);
    // Addresses with any scheme pass unchanged: web, file, about and others.
    if (const auto url = parsed(text); url && !url->scheme().isEmpty())
        return url;
    if (text.contains(QLatin1Char('.')))
        return parsed(QStringLiteral("https://") + text);
    return std::nullopt;
}

bool navigationAllowed(const QUrl& url)
{
    static const std::array<QString, 6> schemes{QStringLiteral("http"), QStringLiteral("https"),
                                                QStringLiteral("file"), QStringLiteral("data"),
                                                QStringLiteral("blob"), QStringLiteral("about")};
    const QString scheme = url.scheme().toLower();
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

} // namespace plumora::BrowserAddress
