#include "PlumoraCore/Models/PlumoraWeb3Link.h"

#include <QUrlQuery>

namespace plumora {

namespace {

using Items = QList<QPair<QString, QString>>;

// The query's items, percent-decoded, or none when the address has no query.
std::optional<Items> queryItems(const QUrl& url)
{
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
}

std::optional<QString> firstValue(const Items& items, const QString& name)
{
    for (const auto& [itemName, value] : items)
        if (itemName == name)
            return value;
    return std::nullopt;
}

bool carriesMarker(const Items& items, const QString& kind)
{
    for (const auto& [name, value] : items)
        if (name == QLatin1String("kind") && value == kind)
            return true;
    return false;
}

std::optional<QString> messageOf(const Items& items)
{
    const auto message = firstValue(items, QStringLiteral("message"));
    if (!message || message->trimmed().isEmpty())
        return std::nullopt;
    return message->trimmed();
}

std::optional<QUuid> uuidOf(const Items& items, const QString& name)
{
    const auto text = firstValue(items, name);
    if (!text)
        return std::nullopt;
    const QUuid uuid(*text);
    if (uuid.isNull())
        return std::nullopt;
    return uuid;
}

QString statusWord(const std::optional<QString>& rawStatus)
{
    return rawStatus ? rawStatus->trimmed().toLower() : QString();
}

} // namespace

PlumoraWeb3LinkCallback::Status
PlumoraWeb3LinkCallback::statusFromRaw(const std::optional<QString>& rawStatus)
{
    const QString word = statusWord(rawStatus);
    if (word == QLatin1String("success") || word == QLatin1String("completed") || word == QLatin1String("ok"))
        return Status::success;
    if (word == QLatin1String("cancelled") || word == QLatin1String("canceled"))
        return Status::cancelled;
    if (word == QLatin1String("failed") || word == QLatin1String("error"))
        return Status::failed;
    return Status::pending;
}

std::optional<PlumoraWeb3LinkCallback> PlumoraWeb3LinkCallback::parse(const QUrl& url)
{
    const auto items = queryItems(url);
    if (!items || !carriesMarker(*items, QStringLiteral("web3-link")))
        return std::nullopt;
    PlumoraWeb3LinkCallback callback;
    callback.requestID = uuidOf(*items, QStringLiteral("request_id"));
    callback.status = statusFromRaw(firstValue(*items, QStringLiteral("status")));
    callback.message = messageOf(*items);
    return callback;
}

PlumoraWeb3SignInCallback::Status
PlumoraWeb3SignInCallback::statusFromRaw(const std::optional<QString>& rawStatus)
{
    const QString word = statusWord(rawStatus);
    if (word == QLatin1String("cancelled") || word == QLatin1String("canceled"))
        return Status::cancelled;
    if (word == QLatin1String("failed") || word == QLatin1String("error"))
        return Status::failed;
    return Status::pending;
}

std::optional<PlumoraWeb3SignInCallback> PlumoraWeb3SignInCallback::parse(const QUrl& url)
{
    const auto items = queryItems(url);
    if (!items || !carriesMarker(*items, QStringLiteral("web3-signin")))
        return std::nullopt;
    PlumoraWeb3SignInCallback callback;
    callback.status = statusFromRaw(firstValue(*items, QStringLiteral("status")));
    callback.message = messageOf(*items);
    callback.nonce = uuidOf(*items, QStringLiteral("nonce"));
    return callback;
}

std::optional<QUrl> PlumoraWeb3SignInCallback::bridgeURL(const QUrl& baseURL, const QUrl& returnTo,
                                                         const QUuid& nonce, const QString& codeChallenge)
{
    if (!baseURL.isValid() || baseURL.isRelative())
        return std::nullopt;
    static const QStringList replaced = {
        QStringLiteral("mode"),   QStringLiteral("return_to"),      QStringLiteral("nonce"),
        QStringLiteral("source"), QStringLiteral("code_challenge"), QStringLiteral("code_challenge_method")};
    QUrlQuery query;
    for (const auto& [name, value] : QUrlQuery(baseURL).queryItems(QUrl::FullyDecoded))
        if (!replaced.contains(name))
            query.addQueryItem(name, value);
    query.addQueryItem(QStringLiteral("mode"), QStringLiteral("signin"));
    query.addQueryItem(QStringLiteral("return_to"), returnTo.toString(QUrl::FullyEncoded));
    query.addQueryItem(QStringLiteral("nonce"), nonce.toString(QUuid::WithoutBraces).toLower());
    query.addQueryItem(QStringLiteral("source"), QStringLiteral("plumora-macos"));
    if (!codeChallenge.isEmpty()) {
        query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge);
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("s256"));
    }
    // Each value encoded as a query component: a return address's own "&" and "=" stay inside it.
    QString encoded;
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += u'&';
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' +
                   QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    QUrl url = baseURL;
    url.setQuery(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

PlumoraWeb3LinkRequestResolution::Status
PlumoraWeb3LinkRequestResolution::statusFromRaw(const std::optional<QString>& rawStatus)
{
    const QString word = statusWord(rawStatus);
    if (word == QLatin1String("success") || word == QLatin1String("completed") ||
        word == QLatin1String("succeeded"))
        return Status::completed;
    if (word == QLatin1String("cancelled") || word == QLatin1String("canceled"))
        return Status::cancelled;
    if (word == QLatin1String("failed") || word == QLatin1String("error"))
        return Status::failed;
    if (word == QLatin1String("expired"))
        return Status::expired;
    return Status::pending;
}

std::optional<QString> PlumoraWalletAddress::normalized(const std::optional<QString>& address)
{
    if (!address)
        return std::nullopt;
    const QString text = address->trimmed().toLower();
    if (text.size() != 42 || !text.startsWith(QLatin1String("0x")))
        return std::nullopt;
    for (qsizetype index = 2; index < text.size(); ++index) {
        const QChar digit = text[index];
        if (!((digit >= u'0' && digit <= u'9') || (digit >= u'a' && digit <= u'f')))
            return std::nullopt;
    }
    return text;
}

} // namespace plumora
