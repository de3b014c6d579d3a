#include "PlumoraApp/Chat/CompanionNamingHeuristic.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <array>

namespace plumora::CompanionNamingHeuristic {

namespace {

constexpr std::array<QStringView, 25> kCompanionAnchors = {
    u"i would like to call you",
    u"i'm going to call you",
    u"i am going to call you",
    u"how about i call you",
    u"i'd like to call you",
    u"i'm gonna call you",
    u"im gonna call you",
    u"you will be called",
    u"your new name is",
    u"your name will be",
    u"your name shall be",
    u"you'll be called",
    u"imma call you",
    u"i'm naming you",
    u"let me call you",
    u"let's call you",
    u"let us call you",
    u"i wanna call you",
    u"i want to call you",
    u"i will call you",
    u"can i call you",
    u"i'll call you",
    u"i'll name you",
    u"your name is",
    u"i name you",
};

constexpr std::array<QStringView, 6> kOwnerAnchors = {
    u"you can call me", u"my name's", u"my name is", u"i'm called", u"i am called", u"call me",
};

constexpr std::array<QStringView, 3> kLenientIntroAnchors = {u"imma", u"i am", u"i'm"};

constexpr std::array<QStringView, 2> kCapitalizedOwnerAnchors = {u"i am", u"i'm"};

constexpr std::array<QStringView, 12> kBareNameLeadIns = {
    u"hello", u"hiya", u"hey", u"yo", u"hi", u"this is", u"it's", u"its", u"i am", u"i'm", u"imma", u"im",
};

const QSet<QString>& stopwords()
{
    static const QSet<QString> words = {
        "the",
        "a",
        "an",
        "it",
        "me",
        "you",
        "him",
        "her",
        "them",
        "us",
        "so",
        "now",
        "tired",
        "happy",
        "sad",
        "sorry",
        "sure",
        "ok",
        "okay",
        "here",
        "there",
        "good",
        "fine",
        "great",
        "back",
        "home",
        "done",
        "and",
        "but",
        "not",
        "no",
        "yes",
        "later",
        "tonight",
        "tomorrow",
        "today",
        "soon",
        "maybe",
        "crazy",
        "when",
        "whenever",
        "anytime",
        "sometime",
        "if",
        "after",
        "before",
        "once",
        "up",
        "down",
        "over",
        "out",
        "right",
        "please",
        "first",
        "again",
        "asap",
        "whatever",
        "that",
        "this",
        "these",
        "those",
        "my",
        "your",
        "our",
        "his",
        "their",
        "in",
        "on",
        "at",
        "by",
        "to",
        "for",
        "why",
        "who",
        "what",
        "how",
        "idk",
        "dunno",
        "nope",
        "nah",
        "yeah",
        "yep",
        "huh",
        "hmm",
        "haha",
        "lol",
        "nothing",
        "nvm",
        "hi",
        "hey",
        "hello",
        "hiya",
        "yo",
        // Words that carry the sentence on after a name ("i will call you pip from now on").
        "from",
        "instead",
        "forever",
        "because",
        "since",
        "until",
        "then",
        "too",
        "as",
        "or",
        "with",
    };
    return words;
}

bool isAsciiLetter(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

bool isNameCharacter(QChar character)
{
    return isAsciiLetter(character) || character == QLatin1Char('\'') || character == QLatin1Char('-');
}

// A letter or mark that would make the word's last character something other than A to Z.
bool continuesWithForeignLetter(const QString& text, qsizetype index)
{
    if (index >= text.size())
        return false;
    const QChar unit = text[index];
    char32_t scalar = unit.unicode();
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        scalar = QChar::surrogateToUcs4(unit, text[index + 1]);
    return QChar::isLetter(scalar) || QChar::isMark(scalar);
}

QString normalized(const QString& message)
{
    QString text = message;
    text.replace(QChar(0x2019), QLatin1Char('\''));
    return text.toLower();
}

// The word without trailing apostrophes and hyphens.
QString trimmedNameToken(QString word)
{
    while (!word.isEmpty() && (word.endsWith(QLatin1Char('\'')) || word.endsWith(QLatin1Char('-'))))
        word.chop(1);
    return word;
}

QString titleCased(const QStringList& words)
{
    QStringList cased;
    for (const QString& word : words)
        cased.append(word.first(1).toUpper() + word.sliced(1));
    return cased.join(QLatin1Char(' '));
}

// Reads one or two name words starting at `position`.
std::optional<QString> name(qsizetype position, const QString& text, bool requireCapitalizedTokens)
{
    QStringList words;
    while (words.size() < 2) {
        while (position < text.size() &&
               (text[position] == QLatin1Char(' ') || text[position] == QLatin1Char('\t')))
            ++position;
        if (position >= text.size() || !isAsciiLetter(text[position]))
            break;
        qsizetype end = position;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        if (continuesWithForeignLetter(text, end))
            return std::nullopt;
        const QString word = trimmedNameToken(text.sliced(position, end - position));
        if (word.isEmpty())
            break;
        if (words.size() == 1 && stopwords().contains(word.toLower()))
            break;
        if (requireCapitalizedTokens && !word.front().isUpper())
            break;
        words.append(word);
        position = end;
    }
    if (words.isEmpty() || stopwords().contains(words.front().toLower()))
        return std::nullopt;
    if (words.join(QLatin1Char(' ')).size() > maximumNameLength)
        return std::nullopt;
    return titleCased(words);
}

template <std::size_t N>
std::optional<QString> nameAfterFirstAnchor(const std::array<QStringView, N>& anchors, const QString& text,
                                            Qt::CaseSensitivity sensitivity, bool requireCapitalizedTokens)
{
    for (const QStringView anchor : anchors) {
        const qsizetype at = text.indexOf(anchor, 0, sensitivity);
        if (at < 0)
            continue;
        if (auto found = name(at + anchor.size(), text, requireCapitalizedTokens))
            return found;
    }
    return std::nullopt;
}

// A reply that is just a name, perhaps after a greeting: "robin", "hi i'm robin".
std::optional<QString> bareOwnerName(const QString& message)
{
    const QString text = normalized(message).trimmed();
    static const QRegularExpression spacesAndTabs(QStringLiteral("[ \t]+"));
    const QStringList words = text.split(spacesAndTabs, Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 3)
        return std::nullopt;

    qsizetype position = 0;
    for (bool removed = true; removed;) {
        removed = false;
        for (const QStringView leadIn : kBareNameLeadIns) {
            const QStringView rest = QStringView(text).sliced(position);
            if (rest.startsWith(leadIn) && rest.size() > leadIn.size() &&
                rest[leadIn.size()] == QLatin1Char(' ')) {
                position += leadIn.size() + 1;
                removed = true;
                break;
            }
        }
    }
    return name(position, text, false);
}

} // namespace

std::optional<QString> detectCompanionName(const QString& message)
{
    return nameAfterFirstAnchor(kCompanionAnchors, normalized(message), Qt::CaseSensitive, false);
}

std::optional<QString> detectOwnerName(const QString& message, bool lenientIntroContext)
{
    const QString text = normalized(message);
    if (auto found = nameAfterFirstAnchor(kOwnerAnchors, text, Qt::CaseSensitive, false))
        return found;
    if (lenientIntroContext) {
        if (auto found = nameAfterFirstAnchor(kLenientIntroAnchors, text, Qt::CaseSensitive, false))
            return found;
        return bareOwnerName(message);
    }
    QString caseKept = message;
    caseKept.replace(QChar(0x2019), QLatin1Char('\''));
    return nameAfterFirstAnchor(kCapitalizedOwnerAnchors, caseKept, Qt::CaseInsensitive, true);
}

} // namespace plumora::CompanionNamingHeuristic
