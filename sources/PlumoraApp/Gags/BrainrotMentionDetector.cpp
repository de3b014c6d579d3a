#include "PlumoraApp/Gags/BrainrotMentionDetector.h"

#include <QSet>
#include <QStringList>

#include <array>
#include <optional>

namespace plumora::BrainrotMentionDetector {

namespace {

constexpr std::array kKeywordTokens = {"bombardiro", "bombardino", "crocodilo", "bananini", "cappuccina",
                                       "larila",     "gusini",     "patapim",   "trippi",   "troppi",
                                       "saturnita",  "ambalabu",   "bobrito",   "medussi",  "elefanto",
                                       "nuclearo",   "dinossauro"};
constexpr std::array kKeywordTokenStems = {"brainrot",  "skib",     "gyat",    "tralal", "chimpanzin",
                                           "bombombin", "cocofant", "graipus", "liril",  "orcal"};
constexpr std::array kKeywordPhrases = {"brain rot",
                                        "italian brainrot",
                                        "tralalero tralala",
                                        "bombardiro crocodilo",
                                        "ballerina cappuccina",
                                        "lirili larila",
                                        "chimpanzini bananini",
                                        "bombombini gusini",
                                        "brr brr patapim",
                                        "trippi troppi",
                                        "cappuccino assassino",
                                        "frigo camelo",
                                        "vaca saturno",
                                        "boneca ambalabu",
                                        "bobrito bandito",
                                        "orcalero orcala",
                                        "graipuss medussi",
                                        "piccione macchina",
                                        "cocofanto elefanto",
                                        "nuclearo dinossauro"};

struct Tables
{
    QSet<QString> skeletonTokens;
    QStringList skeletonStems;
    QStringList skeletonPhrases;
};

const Tables& tables()
{
    static const Tables built = [] {
        Tables t;
        for (const char* token : kKeywordTokens)
            t.skeletonTokens.insert(skeleton(QString::fromLatin1(token)));
        for (const char* stem : kKeywordTokenStems)
            t.skeletonStems.append(skeleton(QString::fromLatin1(stem)));
        for (const char* phrase : kKeywordPhrases)
            t.skeletonPhrases.append(skeletonized(QString::fromLatin1(phrase)));
        return t;
    }();
    return built;
}

bool isWordCharacter(char32_t c)
{
    // A combining mark stays with its letter, so decomposed input splits where composed does.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

QStringList words(const QString& text)
{
    QStringList found;
    QString current;
    for (const char32_t c : text.toUcs4()) {
        if (isWordCharacter(c)) {
            current.append(QString::fromUcs4(&c, 1));
        } else if (!current.isEmpty()) {
            found.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        found.append(current);
    return found;
}

} // namespace

QString skeleton(const QString& word)
{
    const QString folded = word.toLower().normalized(QString::NormalizationForm_D);
    QString out;
    std::optional<char32_t> last;
    for (const char32_t c : folded.toUcs4()) {
        if (QChar::isMark(c) || c == U'h')
            continue;
        if (last && *last == c)
            continue;
        out.append(QString::fromUcs4(&c, 1));
        last = c;
    }
    return out;
}

QString skeletonized(const QString& text)
{
    QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& piece : pieces)
        piece = skeleton(piece);
    return pieces.join(QLatin1Char(' '));
}

bool mentionsBrainrot(const QString& text)
{
    QStringList skeletons = words(text);
    for (QString& word : skeletons)
        word = skeleton(word);
    if (skeletons.isEmpty())
        return false;
    const Tables& t = tables();
    for (const QString& word : skeletons)
        if (t.skeletonTokens.contains(word))
            return true;
    for (const QString& word : skeletons)
        for (const QString& stem : t.skeletonStems)
            if (word.startsWith(stem))
                return true;
    const QString padded = QLatin1Char(' ') + skeletons.join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const QString& phrase : t.skeletonPhrases)
        if (padded.contains(QLatin1Char(' ') + phrase + QLatin1Char(' ')))
            return true;
    return false;
}

} // namespace plumora::BrainrotMentionDetector
