#include "PlumoraApp/Chat/CompanionResponseGuard.h"

#include "PlumoraApp/Chat/ChatTextCharacters.h"

#include <unicode/uchar.h>

namespace plumora::CompanionResponseGuard {

const std::array<QStringView, 20> forbiddenPerformativePhrases = {
    u"certainly,",       u"certainly!",           u"certainly.",        u"absolutely,",
    u"absolutely!",      u"absolutely.",          u"of course,",        u"of course!",
    u"of course.",       u"sure thing",           u"i'd be happy to",   u"i would be happy to",
    u"i'd love to help", u"i would love to help", u"how can i help",    u"how may i assist",
    u"how may i help",   u"i'm here to help",     u"i am here to help", u"happy to help",
};

namespace {

// The scalar at `index` and the number of UTF-16 units it takes; a lone surrogate stands for
// itself.
std::pair<char32_t, qsizetype> guardScalarAt(const QString& text, qsizetype index)
{
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text[index + 1]), 2};
    return {unit.unicode(), 1};
}

QString styleSentence(CompanionSpeechStyle style)
{
    switch (style) {
    case CompanionSpeechStyle::actionDescribed:
        return QStringLiteral(
            "Communicate through tiny action descriptions and small physical observations more "
            "than abstract feelings. Do not narrate in third person; speak in first person but "
            "keep words minimal.");
    case CompanionSpeechStyle::rapidBurst:
        return QStringLiteral(
            "Talk in rapid energetic bursts. Repeat the most important word for emphasis when "
            "excited.");
    case CompanionSpeechStyle::precise:
        return QStringLiteral("Speak precisely with light dry wit. Choose careful words; avoid filler.");
    case CompanionSpeechStyle::teenFragment:
        return QStringLiteral("Text like a teenager. Lowercase, short fragments, casual punctuation. No "
                              "exclamations, no emoji.");
    }
    return {};
}

bool isPresentationEmoji(char32_t scalar)
{
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI) &&
           u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION);
}

QString removingPresentationEmoji(const QString& text, int& removed)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype index = 0; index < text.size();) {
        const auto [scalar, units] = guardScalarAt(text, index);
        if (isPresentationEmoji(scalar))
            ++removed;
        else
            kept.append(QStringView(text).sliced(index, units));
        index += units;
    }
    return removed == 0 ? text : kept;
}

// Strips the first listed opener, matched on the lower-cased text, dropping as many characters
// of the text as the phrase has.
QString strippingOpener(const QString& trimmedText, QStringList& removedPhrases)
{
    const QString lowered = trimmedText.toLower();
    for (const QStringView phrase : forbiddenPerformativePhrases) {
        if (!lowered.startsWith(phrase))
            continue;
        removedPhrases.append(phrase.toString());
        const QList<qsizetype> edges = ChatTextCharacters::boundaries(trimmedText);
        const qsizetype dropped = std::min<qsizetype>(phrase.size(), edges.size() - 1);
        QString rest = ChatTextCharacters::trimmed(QStringView(trimmedText).sliced(edges[dropped]));
        if (!rest.isEmpty()) {
            const QList<qsizetype> restEdges = ChatTextCharacters::boundaries(rest);
            rest = rest.first(restEdges[1]).toUpper() + rest.sliced(restEdges[1]);
        }
        return rest;
    }
    return trimmedText;
}

QStringList wordsOf(const QString& text)
{
    QStringList words;
    QString word;
    for (qsizetype index = 0; index < text.size();) {
        const auto [scalar, units] = guardScalarAt(text, index);
        if (u_hasBinaryProperty(UChar32(scalar), UCHAR_WHITE_SPACE)) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word.append(QStringView(text).sliced(index, units));
        }
        index += units;
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

} // namespace

std::optional<CompanionSpeechProfileManifest> speechProfile(const CompanionPack* selectedPack)
{
    if (!selectedPack)
        return std::nullopt;
    return selectedPack->personality().speechProfile;
}

QString systemPromptClause(const std::optional<CompanionSpeechProfileManifest>& profile)
{
    if (!profile)
        return QStringLiteral(
            "Keep replies to one or two short sentences unless the user clearly asks for more.");
    QString clause = QStringLiteral("Keep this reply between %1 and %2 words. ")
                         .arg(profile->minWords)
                         .arg(profile->maxWords);
    clause += styleSentence(profile->style);
    if (profile->repeatsWordsWhenExcited)
        clause +=
            QStringLiteral(" When you feel a strong reaction, you may repeat the single most important word "
                           "for emphasis (\"yes yes yes\").");
    return clause;
}

SanitizationResult sanitize(const QString& text, const std::optional<CompanionSpeechProfileManifest>& profile)
{
    SanitizationResult result;
    const QString withoutEmoji = removingPresentationEmoji(text, result.removedEmojiCount);
    QString cleaned = strippingOpener(ChatTextCharacters::trimmed(withoutEmoji), result.removedPhrases);

    if (profile && profile->maxWords >= 0) {
        const QStringList words = wordsOf(cleaned);
        if (words.size() > profile->maxWords) {
            result.truncatedWordCount = words.size();
            cleaned = words.first(qsizetype(profile->maxWords)).join(QLatin1Char(' ')) + QChar(0x2026);
        }
    }

    if (cleaned.isEmpty() && !ChatTextCharacters::trimmed(text).isEmpty()) {
        result.text = text;
        result.restoredOriginal = true;
    } else {
        result.text = cleaned;
    }
    return result;
}

} // namespace plumora::CompanionResponseGuard
