#include "PlumoraServices/Updater/UpdateFeed.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraServices/Updater/UpdateSignature.h"

#include <QHostAddress>

namespace plumora {

namespace {

// The feed document as published.
struct UpdateFeedDocument
{
    QString version;
    std::int64_t build = 0;
    QString url;
    std::int64_t length = 0;
    QString signature;
    std::int64_t sequence = 0;
    std::int64_t expiresAt = 0;
    QString feedSignature;

    bool operator==(const UpdateFeedDocument&) const = default;
    static constexpr auto jsonFields()
    {
        using R = UpdateFeedDocument;
        return std::tuple{record::field("version", &R::version),
                          record::field("build", &R::build),
                          record::field("url", &R::url),
                          record::field("length", &R::length),
                          record::field("signature", &R::signature),
                          record::field("sequence", &R::sequence),
                          record::field("expires_at", &R::expiresAt),
                          record::field("feed_signature", &R::feedSignature)};
    }
};

constexpr auto feedSignatureKey = "feed_signature";

constexpr int ed25519SignatureBytes = 64;
// 9999-12-31T23:59:59Z: a later expiry is held to it, as a date beyond it has no text.
constexpr std::int64_t latestExpirySecondsSinceEpoch = 253402300799LL;

[[noreturn]] void rejectFeed(const QString& why)
{
    throw UpdateFailure(UpdateErrorCode::malformedFeed,
                        QStringLiteral("The update feed is not valid: ") + why);
}

} // namespace

bool isAcceptableUpdateAddress(const QUrl& url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http") || !allowLoopbackHttp)
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QByteArray updateFeedSignedBytes(Json document)
{
    document.erase(feedSignatureKey);
    return QByteArray::fromStdString(document.dump());
}

UpdateFeedRelease decodeUpdateFeed(const QByteArray& bytes, const QUrl& feedUrl,
                                   const UpdateFeedLimits& limits, const UpdateFeedTrust& trust)
{
    Json json;
    UpdateFeedDocument document;
    try {
        json = parseJson(bytes);
        document = record::decode<UpdateFeedDocument>(json);
    } catch (const DecodeError& error) {
        rejectFeed(QString::fromUtf8(error.what()));
    }
    // Nothing in the feed is believed before its signature is checked.
    const QByteArray feedSignature = QByteArray::fromBase64(document.feedSignature.trimmed().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
    if (feedSignature.size() != ed25519SignatureBytes ||
        !UpdateSignature::verify(updateFeedSignedBytes(json), feedSignature, trust.publicKey))
        throw UpdateFailure(UpdateErrorCode::badSignature,
                            QStringLiteral("The update feed's signature is not valid."));
    if (document.sequence <= 0)
        rejectFeed(QStringLiteral("the sequence must be positive"));
    if (document.sequence < trust.newestSequenceRead)
        throw UpdateFailure(UpdateErrorCode::staleFeed,
                            QStringLiteral("The update feed is older than one already read."));
    if (!trust.now.isValid() || trust.now.toSecsSinceEpoch() >= document.expiresAt)
        throw UpdateFailure(UpdateErrorCode::staleFeed, QStringLiteral("The update feed has expired."));
    const QDateTime expiresAt =
        QDateTime::fromSecsSinceEpoch(std::min(document.expiresAt, latestExpirySecondsSinceEpoch), Qt::UTC);
    if (document.build <= 0)
        rejectFeed(QStringLiteral("the build number must be positive"));
    if (document.length <= 0)
        rejectFeed(QStringLiteral("the artifact length must be positive"));
    if (document.length > limits.maxArtifactBytes)
        throw UpdateFailure(UpdateErrorCode::tooLarge, QStringLiteral("The update is larger than allowed."));

    const QUrl relative(document.url.trimmed(), QUrl::StrictMode);
    if (document.url.trimmed().isEmpty() || !relative.isValid())
        rejectFeed(QStringLiteral("the artifact address is not valid"));
    const QUrl artifactUrl = feedUrl.resolved(relative);
    if (!isAcceptableUpdateAddress(artifactUrl, limits.allowLoopbackHttp))
        throw UpdateFailure(UpdateErrorCode::insecureAddress,
                            QStringLiteral("The update is not offered over a secure connection."));

    const QByteArray signature = QByteArray::fromBase64(document.signature.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (signature.size() != ed25519SignatureBytes)
        throw UpdateFailure(UpdateErrorCode::badSignature,
                            QStringLiteral("The update has no valid signature."));

    return {document.version.trimmed(), document.build, artifactUrl, document.length, signature,
            document.sequence,          expiresAt};
}

} // namespace plumora
