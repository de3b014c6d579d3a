#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace plumora {

namespace PlumoraCommunityChatNotificationPolicy {

namespace {

// Offsets where user-perceived characters begin, plus the end of the text.
QList<qsizetype> graphemeBoundaries(const QString& text)
{
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toStart();
    boundaries.append(finder.position());
    for (qsizetype position = finder.toNextBoundary(); position >= 0; position = finder.toNextBoundary())
        boundaries.append(position);
    return boundaries;
}

QString collapseWhitespace(const QString& text)
{
    QStringList words;
    QString word;
    for (const QChar character : text) {
        if (character.isSpace()) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word.append(character);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words.join(QLatin1Char(' '));
}

} // namespace

QDateTime nextEligibleMentionDate(const std::optional<QDateTime>& lastPresentedAt, const QDateTime& now)
{
    if (!lastPresentedAt)
        return now;
    const QDateTime candidate = lastPresentedAt->addMSecs(qint64(mentionCooldownSeconds * 1000));
    return candidate > now ? candidate : now;
}

bool isFresh(const QDateTime& messageCreatedAt, const QDateTime& now)
{
    return messageCreatedAt.msecsTo(now) <= qint64(mentionFreshnessWindowSeconds * 1000);
}

QString previewSnippet(const QString& text, int limit)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1Char('\''));
    const QString line = collapseWhitespace(quoted).trimmed();
    if (limit < 2)
        return line;
    const auto boundaries = graphemeBoundaries(line);
    const qsizetype characters = boundaries.size() - 1;
    if (characters <= limit)
        return line;
    return line.left(boundaries[limit - 1]).trimmed() + QChar(0x2026);
}

int mentionTemplateIndex(const QUuid& messageID)
{
    const QByteArray bytes = messageID.toRfc4122();
    int sum = 0;
    for (qsizetype k = 0; k < bytes.size(); ++k)
        sum += int(quint8(bytes[k])) * int(k + 1);
    return sum % 5;
}

QString mentionPhrase(const PlumoraCommunityChatMessage& message)
{
    QString name = message.author.displayName.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Someone");
    const QString channel = PlumoraCommunityChatChannels::title(message.channel);
    const QString quoted =
        QLatin1Char('"') + previewSnippet(message.body, mentionPreviewCharacterLimit) + QLatin1Char('"');
    switch (mentionTemplateIndex(message.id)) {
    case 0:
        return QStringLiteral("So, ") + name + QStringLiteral(" just said this: ") + quoted;
    case 1:
        return QStringLiteral("Quick chat pulse: ") + name + QStringLiteral(" in ") + channel +
               QStringLiteral(" said, ") + quoted;
    case 2:
        return name + QStringLiteral(" just posted in ") + channel + QStringLiteral(": ") + quoted;
    case 3:
        return QStringLiteral("Fresh from ") + name + QStringLiteral(": ") + quoted;
    default:
        return QStringLiteral("Latest from ") + name + QStringLiteral(" in ") + channel +
               QStringLiteral(": ") + quoted;
    }
}

} // namespace PlumoraCommunityChatNotificationPolicy

} // namespace plumora
