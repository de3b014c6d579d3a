#include "PlumoraApp/Tools/WebAddress.h"

namespace plumora {

std::optional<QUrl> normalizedWebAddress(const QString& text)
{
    const QString lowered = text.toLower();
    const bool hasScheme =
        lowered.startsWith(QLatin1String("http://")) || lowered.startsWith(QLatin1String("https://"));
    const QUrl address(hasScheme ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")))
        return std::nullopt;
    if (!address.host().contains(u'.'))
        return std::nullopt;
    return address;
}

QUrl webSearchAddress(const QString& host, const QString& path, const QString& item, const QString& words)
{
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(host);
    address.setPath(path);
    address.setQuery(item + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(words)), QUrl::StrictMode);
    return address;
}

} // namespace plumora
