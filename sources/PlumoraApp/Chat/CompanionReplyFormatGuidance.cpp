#include "PlumoraApp/Chat/CompanionReplyFormatGuidance.h"

#include <QStringList>

namespace plumora::CompanionReplyFormatGuidance {

std::optional<QString> formatGuidance(const std::optional<CompanionResponseFormatManifest>& format)
{
    if (!format)
        return std::nullopt;
    QStringList sentences;
    if (format->allowEmoji == false)
        sentences.append(QStringLiteral("Never use emoji."));
    if (format->allowEmDash == false)
        sentences.append(QStringLiteral("Do not use em dashes."));
    if (format->allowBullets == false)
        sentences.append(QStringLiteral("Do not use bullet lists."));
    if (format->lowercaseOnly == true)
        sentences.append(
            QStringLiteral("Write in lowercase. Use periods and question marks; avoid other punctuation."));
    if (sentences.isEmpty())
        return std::nullopt;
    return sentences.join(QLatin1Char(' '));
}

} // namespace plumora::CompanionReplyFormatGuidance
