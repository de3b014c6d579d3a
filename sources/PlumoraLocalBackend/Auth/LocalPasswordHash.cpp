#include "PlumoraLocalBackend/Auth/LocalPasswordHash.h"

#include <QByteArray>
#include <QRegularExpression>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace plumora::LocalPasswordHash {

namespace {

constexpr auto base64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;
// Bounds on a stored cost, so a damaged row cannot make one sign-in take the machine.
constexpr int largestLog2N = 22;
constexpr int largestRp = 64;

struct KdfDeleter
{
    void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
    void operator()(EVP_KDF_CTX* context) const { EVP_KDF_CTX_free(context); }
};

std::optional<QByteArray> derive(const QByteArray& password, QByteArray salt, const LocalScryptCost& cost)
{
    std::unique_ptr<EVP_KDF, KdfDeleter> kdf(EVP_KDF_fetch(nullptr, "SCRYPT", nullptr));
    if (!kdf)
        return std::nullopt;
    std::unique_ptr<EVP_KDF_CTX, KdfDeleter> context(EVP_KDF_CTX_new(kdf.get()));
    if (!context)
        return std::nullopt;
    uint64_t n = uint64_t(1) << cost.log2N;
    uint32_t r = uint32_t(cost.r);
    uint32_t p = uint32_t(cost.p);
    // scrypt needs 128 * N * r bytes; leave room above that rather than OpenSSL's default cap.
    uint64_t maxMemory = 256 * n * r + 1024 * 1024;
    QByteArray secret = password;
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, secret.data(), std::size_t(secret.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, salt.data(), std::size_t(salt.size())),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxMemory),
        OSSL_PARAM_construct_end(),
    };
    QByteArray out(hashBytes, Qt::Uninitialized);
    const bool derived = EVP_KDF_derive(context.get(), reinterpret_cast<unsigned char*>(out.data()),
                                        std::size_t(out.size()), params) == 1;
    OPENSSL_cleanse(secret.data(), std::size_t(secret.size()));
    if (!derived)
        return std::nullopt;
    return out;
}

bool costIsSane(const LocalScryptCost& cost)
{
    return cost.log2N >= 1 && cost.log2N <= largestLog2N && cost.r >= 1 && cost.r <= largestRp &&
           cost.p >= 1 && cost.p <= largestRp;
}

} // namespace

QString make(const QString& password, const LocalScryptCost& cost)
{
    if (!costIsSane(cost))
        throw std::runtime_error("the password hash cost is out of range");
    QByteArray salt(saltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltBytes) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    const std::optional<QByteArray> hash = derive(password.toUtf8(), salt, cost);
    if (!hash)
        throw std::runtime_error("the password could not be hashed");
    return QStringLiteral("$scrypt$ln=%1,r=%2,p=%3$%4$%5")
        .arg(cost.log2N)
        .arg(cost.r)
        .arg(cost.p)
        .arg(QString::fromLatin1(salt.toBase64(base64)), QString::fromLatin1(hash->toBase64(base64)));
}

bool matches(const QString& password, const QString& stored)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\$scrypt\\$ln=(\\d{1,2}),r=(\\d{1,2}),p=(\\d{1,2})\\$([A-Za-z0-9+/]+)\\$([A-Za-z0-9+/]+)$"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return false;
    const LocalScryptCost cost{match.captured(1).toInt(), match.captured(2).toInt(),
                               match.captured(3).toInt()};
    const auto salt = QByteArray::fromBase64Encoding(match.captured(4).toLatin1(), base64);
    const auto expected = QByteArray::fromBase64Encoding(match.captured(5).toLatin1(), base64);
    if (!costIsSane(cost) || !salt || !expected || expected.decoded.size() != hashBytes)
        return false;
    const std::optional<QByteArray> hash = derive(password.toUtf8(), salt.decoded, cost);
    return hash &&
           CRYPTO_memcmp(hash->constData(), expected.decoded.constData(), std::size_t(hashBytes)) == 0;
}

} // namespace plumora::LocalPasswordHash
