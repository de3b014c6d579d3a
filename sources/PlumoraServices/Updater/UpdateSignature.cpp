#include "PlumoraServices/Updater/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace plumora {

namespace {

constexpr qsizetype updateKeyBytes = 32;
constexpr qsizetype updateSignatureBytes = 64;

struct UpdatePkeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct UpdateDigestFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::optional<QByteArray> UpdateSignature::publicKeyFromBase64(const QByteArray& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != updateKeyBytes)
        return std::nullopt;
    return decoded.decoded;
}

bool UpdateSignature::verify(QByteArrayView message, const QByteArray& signature, const QByteArray& publicKey)
{
    if (signature.size() != updateSignatureBytes || publicKey.size() != updateKeyBytes)
        return false;
    const std::unique_ptr<EVP_PKEY, UpdatePkeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()),
        std::size_t(publicKey.size())));
    const std::unique_ptr<EVP_MD_CTX, UpdateDigestFree> context(EVP_MD_CTX_new());
    if (!key || !context)
        return false;
    // Ed25519 hashes internally: no digest is named, and the message goes in whole.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            std::size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(message.data()),
                            std::size_t(message.size())) == 1;
}

} // namespace plumora
