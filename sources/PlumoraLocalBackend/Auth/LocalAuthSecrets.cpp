#include "PlumoraLocalBackend/Auth/LocalAuthSecrets.h"

#include <QByteArray>

#include <openssl/rand.h>

#include <stdexcept>

namespace plumora::LocalAuthSecrets {

QString randomToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a token");
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace plumora::LocalAuthSecrets
