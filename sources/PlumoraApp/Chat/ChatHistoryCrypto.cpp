#include "PlumoraApp/Chat/ChatHistoryCrypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace plumora::ChatHistoryCrypto {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

} // namespace

std::optional<QByteArray> randomBytes(int count)
{
    QByteArray result(count, Qt::Uninitialized);
    if (count > 0 && RAND_bytes(bytes(result), count) != 1)
        return std::nullopt;
    return result;
}

std::optional<QByteArray> seal(const QByteArray& key, const QByteArray& plaintext,
                               const QByteArray& associatedData)
{
    if (key.size() != keyLength)
        return std::nullopt;
    const std::optional<QByteArray> nonce = randomBytes(nonceLength);
    if (!nonce)
        return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return std::nullopt;
    QByteArray box = *nonce;
    box.resize(nonceLength + plaintext.size() + tagLength);
    unsigned char* out = bytes(box) + nonceLength;
    int length = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(*nonce)) != 1)
        return std::nullopt;
    if (!associatedData.isEmpty() && EVP_EncryptUpdate(context.get(), nullptr, &length, bytes(associatedData),
                                                       int(associatedData.size())) != 1)
        return std::nullopt;
    if (!plaintext.isEmpty() &&
        EVP_EncryptUpdate(context.get(), out, &length, bytes(plaintext), int(plaintext.size())) != 1)
        return std::nullopt;
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(context.get(), out + plaintext.size(), &finalLength) != 1)
        return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagLength, out + plaintext.size()) != 1)
        return std::nullopt;
    return box;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& box, const QByteArray& associatedData)
{
    if (key.size() != keyLength || box.size() < minimumBoxLength)
        return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return std::nullopt;
    const int cipherLength = int(box.size()) - minimumBoxLength;
    const unsigned char* nonce = bytes(box);
    const unsigned char* cipher = nonce + nonceLength;
    QByteArray tag = box.right(tagLength);
    QByteArray plaintext(cipherLength, Qt::Uninitialized);
    int length = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), nonce) != 1)
        return std::nullopt;
    if (!associatedData.isEmpty() && EVP_DecryptUpdate(context.get(), nullptr, &length, bytes(associatedData),
                                                       int(associatedData.size())) != 1)
        return std::nullopt;
    if (cipherLength > 0 &&
        EVP_DecryptUpdate(context.get(), bytes(plaintext), &length, cipher, cipherLength) != 1)
        return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagLength, bytes(tag)) != 1)
        return std::nullopt;
    int finalLength = 0;
    if (EVP_DecryptFinal_ex(context.get(), bytes(plaintext) + cipherLength, &finalLength) != 1)
        return std::nullopt;
    return plaintext;
}

QByteArray hmacSHA256(const QByteArray& key, const QByteArray& data)
{
    QByteArray mac(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()), bytes(data), std::size_t(data.size()), bytes(mac),
         &length);
    mac.resize(int(length));
    return mac;
}

} // namespace plumora::ChatHistoryCrypto
