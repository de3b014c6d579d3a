#include "PlumoraPlatformKit/SecretStore/SecretText.h"

#include <QStringDecoder>

namespace plumora::SecretText {

std::optional<QString> fromStoredBytes(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace plumora::SecretText
