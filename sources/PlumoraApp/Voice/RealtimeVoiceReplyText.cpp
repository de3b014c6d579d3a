#include "PlumoraApp/Voice/RealtimeVoiceReplyText.h"

#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace plumora::RealtimeVoiceReplyText {

namespace {

QStringList words(const QString& text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    return text.split(whitespace, Qt::SkipEmptyParts);
}

bool isClosingPunctuation(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

bool isSentenceEnd(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

struct TimedCharacter
{
    QString character;
    double startTime = 0;
    double endTime = 0;
    bool isSpace() const { return character == QLatin1String(" "); }
};

std::vector<TimedCharacter> displayCharacters(const CompanionTimedTextAlignment& alignment)
{
    std::vector<TimedCharacter> result;
    if (!alignment.isValid())
        return result;
    const std::size_t count = alignment.characters.size();
    const auto blank = [&](std::size_t index) { return alignment.characters[index].trimmed().isEmpty(); };
    bool afterSpace = true;
    for (std::size_t index = 0; index < count; ++index) {
        const QString& character = alignment.characters[index];
        if (character == QLatin1String("[")) {
            const std::size_t last = std::min(index + 40, count - 1);
            std::size_t close = index + 1;
            while (close <= last && alignment.characters[close] != QLatin1String("]"))
                ++close;
            if (close <= last) {
                index = close;
                if (index + 1 < count && blank(index + 1))
                    ++index;
                continue;
            }
        }
        if (blank(index)) {
            if (!afterSpace)
                result.push_back({QStringLiteral(" "), alignment.characterStartTimesSeconds[index],
                                  alignment.characterEndTimesSeconds[index]});
            afterSpace = true;
            continue;
        }
        result.push_back({character, alignment.characterStartTimesSeconds[index],
                          alignment.characterEndTimesSeconds[index]});
        afterSpace = false;
    }
    while (!result.empty() && result.back().isSpace())
        result.pop_back();
    std::vector<TimedCharacter> joined;
    for (std::size_t index = 0; index < result.size(); ++index) {
        const bool beforePunctuation = result[index].isSpace() && index + 1 < result.size() &&
                                       !result[index + 1].character.isEmpty() &&
                                       isClosingPunctuation(result[index + 1].character.front());
        if (!beforePunctuation)
            joined.push_back(result[index]);
    }
    return joined;
}

QDateTime offset(const QDateTime& from, double seconds)
{
    return from.addMSecs(std::llround(seconds * 1000.0));
}

} // namespace

QString normalizedWhitespace(const QString& text)
{
    QString joined = words(text).join(QLatin1Char(' '));
    joined.replace(QStringLiteral(" ."), QStringLiteral("."));
    joined.replace(QStringLiteral(" ,"), QStringLiteral(","));
    joined.replace(QStringLiteral(" !"), QStringLiteral("!"));
    joined.replace(QStringLiteral(" ?"), QStringLiteral("?"));
    return joined.trimmed();
}

QStringList sentenceFragments(const QString& text)
{
    QStringList fragments;
    QString piece;
    for (const QChar c : text) {
        piece.append(c);
        if (isSentenceEnd(c)) {
            if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
                fragments.append(trimmed);
            piece.clear();
        }
    }
    if (const QString rest = piece.trimmed(); !rest.isEmpty())
        fragments.append(rest);
    if (fragments.isEmpty())
        fragments.append(text);
    return fragments;
}

QStringList wordChunks(const QString& text, const BubbleFit& fits)
{
    QStringList chunks;
    QString chunk;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (chunk.isEmpty()) {
            chunk = word;
            continue;
        }
        const QString candidate = chunk + QLatin1Char(' ') + word;
        if (fits(candidate)) {
            chunk = candidate;
        } else {
            chunks.append(chunk);
            chunk = word;
        }
    }
    if (!chunk.isEmpty())
        chunks.append(chunk);
    return chunks;
}

QStringList bubbleChunks(const QString& text, const BubbleFit& fits)
{
    const QString cleaned = normalizedWhitespace(CompanionDisplayTagStripper::strippingDisplayTags(text));
    if (cleaned.isEmpty())
        return {};
    if (fits(cleaned))
        return {cleaned};
    QStringList chunks;
    QString chunk;
    for (const QString& fragment : sentenceFragments(cleaned)) {
        const QString candidate = chunk.isEmpty() ? fragment : chunk + QLatin1Char(' ') + fragment;
        if (fits(candidate)) {
            chunk = candidate;
            continue;
        }
        if (!chunk.isEmpty()) {
            chunks.append(chunk);
            chunk.clear();
        }
        if (fits(fragment))
            chunk = fragment;
        else
            chunks.append(wordChunks(fragment, fits));
    }
    if (!chunk.isEmpty())
        chunks.append(chunk);
    return chunks;
}

QString combined(const QString& bubbleText, const QString& word)
{
    const QString base = bubbleText.trimmed();
    const QString addition = word.trimmed();
    if (base.isEmpty())
        return addition;
    if (addition.isEmpty())
        return base;
    if (isClosingPunctuation(addition.front()))
        return base + addition;
    return base + QLatin1Char(' ') + addition;
}

double holdSeconds(const QString& text)
{
    const double count = double(words(text).size());
    return std::min(std::max(count / 3.4 + 1.6, 2.2), 5.2);
}

std::vector<TimedWord> timedWords(const CompanionTimedTextAlignment& alignment, const QDateTime& startsAt)
{
    std::vector<TimedWord> result;
    const std::vector<TimedCharacter> characters = displayCharacters(alignment);
    std::size_t index = 0;
    while (index < characters.size()) {
        if (characters[index].isSpace()) {
            ++index;
            continue;
        }
        const std::size_t first = index;
        QString text;
        while (index < characters.size() && !characters[index].isSpace())
            text += characters[index++].character;
        result.push_back({text, offset(startsAt, characters[first].startTime),
                          offset(startsAt, characters[index - 1].endTime)});
    }
    return result;
}

} // namespace plumora::RealtimeVoiceReplyText
