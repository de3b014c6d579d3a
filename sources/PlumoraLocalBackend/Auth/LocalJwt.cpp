#include "PlumoraLocalBackend/Auth/LocalJwt.h"

#include "PlumoraAppSupport/Json.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace plumora {

namespace {

constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// A client sends one access token at a time, its realtime socket the same one; a few more cover
// a refresh and another program signed in beside it.
constexpr std::size_t rememberedTokens = 8;

QByteArray hmacSha256(const QByteArray& key, const QByteArray& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()), digest, &length);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

} // namespace

LocalJwt::LocalJwt(QByteArray secret) : m_secret(std::move(secret)) {}

QByteArray LocalJwt::sign(const Json& claims) const
{
    static const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(base64url);
    const QByteArray payload = QByteArray::fromStdString(claims.dump()).toBase64(base64url);
    const QByteArray signingInput = header + '.' + payload;
    return signingInput + '.' + hmacSha256(m_secret, signingInput).toBase64(base64url);
}

std::optional<Json> LocalJwt::verify(const QByteArray& token, const QDateTime& now, QString* reason) const
{
    auto refuse = [reason](const char* why) -> std::optional<Json> {
        if (reason)
            *reason = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (const auto known = m_verified.constFind(token); known != m_verified.cend()) {
        if (known->expiry <= double(now.toSecsSinceEpoch()))
            return refuse("JWT expired");
        return std::optional<Json>(std::in_place, known->claims);
    }
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3 || m_secret.isEmpty())
        return refuse("invalid JWT");
    const QByteArray expected = hmacSha256(m_secret, parts[0] + '.' + parts[1]);
    const auto signature = QByteArray::fromBase64Encoding(parts[2], QByteArray::Base64UrlEncoding);
    if (!signature || signature.decoded.size() != expected.size() ||
        CRYPTO_memcmp(signature.decoded.constData(), expected.constData(), std::size_t(expected.size())) != 0)
        return refuse("invalid JWT: signature is invalid");
    const auto header = QByteArray::fromBase64Encoding(parts[0], QByteArray::Base64UrlEncoding);
    const auto payload = QByteArray::fromBase64Encoding(parts[1], QByteArray::Base64UrlEncoding);
    if (!header || !payload)
        return refuse("invalid JWT");
    Json claims;
    try {
        if (parseJson(header.decoded).value("alg", std::string()) != "HS256")
            return refuse("invalid JWT: signing method is not HS256");
        claims = parseJson(payload.decoded);
    } catch (const std::exception&) {
        return refuse("invalid JWT");
    }
    if (!claims.is_object() || !claims.contains("exp") || !claims["exp"].is_number())
        return refuse("invalid JWT: no expiry");
    if (claims["exp"].get<double>() <= double(now.toSecsSinceEpoch()))
        return refuse("JWT expired");
    remember(token, claims);
    return claims;
}

void LocalJwt::remember(const QByteArray& token, const Json& claims) const
{
    if (m_verifiedOrder.size() >= rememberedTokens) {
        m_verified.remove(m_verifiedOrder.front());
        m_verifiedOrder.pop_front();
    }
    m_verified.insert(token, Verified{claims, claims["exp"].get<double>()});
    m_verifiedOrder.push_back(token);
}

} // namespace plumora
