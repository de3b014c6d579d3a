#include "PlumoraCompanionKit/Models/CompanionTextVisemeTokenizer.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <array>
#include <optional>

namespace plumora {

namespace {

struct CompiledVisemeRule
{
    QRegularExpression regex;
    qsizetype move = 0;
    QStringList visemes;
};

using CompiledVisemeRules = std::array<std::vector<CompiledVisemeRule>, 26>;

QString visemeContextPattern(QStringView context)
{
    QString pattern;
    for (QChar character : context) {
        switch (character.unicode()) {
        case u'#':
            pattern += u"[AEIOUY]+";
            break;
        case u'.':
            pattern += u"[BDVGJLMNRWZ]";
            break;
        case u'%':
            pattern += u"(?:ER|E|ES|ED|ING|ELY)";
            break;
        case u'&':
            pattern += u"(?:[SCGZXJ]|CH|SH)";
            break;
        case u'@':
            pattern += u"(?:[TSRDLZNJ]|TH|CH|SH)";
            break;
        case u'^':
            pattern += u"[BCDFGHJKLMNPQRSTVWXZ]";
            break;
        case u'+':
            pattern += u"[EIY]";
            break;
        case u':':
            pattern += u"[BCDFGHJKLMNPQRSTVWXZ]*";
            break;
        case u' ':
            pattern += u"\\b";
            break;
        default:
            pattern += character;
            break;
        }
    }
    return pattern;
}

std::optional<CompiledVisemeRule> compileVisemeRule(const QString& rule)
{
    const qsizetype open = rule.indexOf(u'[');
    const qsizetype close = rule.indexOf(u']');
    const qsizetype equals = rule.indexOf(u'=');
    if (open < 0 || close < 0 || equals < 0 || !(open < close && close < equals))
        return std::nullopt;
    QString target = rule.mid(open + 1, close - open - 1);
    // A rule that consumes nothing would never move on.
    if (target.isEmpty())
        return std::nullopt;
    target[0] = target[0].toLower();
    const QString pattern = visemeContextPattern(QStringView(rule).left(open)) + target +
                            visemeContextPattern(QStringView(rule).mid(close + 1, equals - close - 1));
    // Unicode properties make the word boundary follow letters beyond ASCII, as a reader would.
    QRegularExpression regex(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (!regex.isValid())
        return std::nullopt;
    regex.optimize();
    return CompiledVisemeRule{.regex = std::move(regex),
                              .move = target.size(),
                              .visemes = rule.mid(equals + 1).split(u' ', Qt::SkipEmptyParts)};
}

const CompiledVisemeRules& compiledVisemeRules()
{
    static const CompiledVisemeRules compiled = [] {
        CompiledVisemeRules rules;
        for (const CompanionVisemeLetterRules& letter : companionVisemeRuleTable()) {
            auto& list = rules[size_t(letter.letter - u'A')];
            for (const char16_t* rule : letter.rules) {
                if (auto compiledRule = compileVisemeRule(QString::fromUtf16(rule)))
                    list.push_back(std::move(*compiledRule));
            }
        }
        return rules;
    }();
    return compiled;
}

bool isRuleLetter(QChar character)
{
    return character >= u'A' && character <= u'Z';
}

// What a context may match: the rules' letters and the apostrophe.
bool isContextCharacter(QChar character)
{
    return isRuleLetter(character) || character == u'\'';
}

// Offsets (UTF-16) where the user-perceived characters of `text` start, and its length last.
std::vector<qsizetype> graphemeStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    starts.reserve(size_t(text.size()) + 1);
    bool simple = true;
    for (QChar character : text) {
        if (character.unicode() >= 0x80 || character == u'\r') {
            simple = false;
            break;
        }
    }
    if (simple) {
        for (qsizetype index = 0; index <= text.size(); ++index)
            starts.push_back(index);
        return starts;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    starts.push_back(0);
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
        starts.push_back(next);
    if (starts.back() != text.size())
        starts.push_back(text.size());
    return starts;
}

} // namespace

namespace CompanionTextVisemeTokenizer {

std::vector<CompanionTextVisemeSlot> visemeSlots(const QString& text)
{
    const CompiledVisemeRules& rules = compiledVisemeRules();
    const QString upper = text.toUpper();
    const std::vector<qsizetype> starts = graphemeStarts(upper);
    const size_t count = starts.size() - 1;
    std::vector<CompanionTextVisemeSlot> result;
    result.reserve(count);
    QString probe;
    size_t position = 0;
    while (position < count) {
        const qsizetype offset = starts[position];
        const bool single = starts[position + 1] - offset == 1;
        if (!single || !isRuleLetter(upper[offset]) ||
            rules[size_t(upper[offset].unicode() - u'A')].empty()) {
            result.push_back({});
            ++position;
            continue;
        }
        // Contexts only ever match letters and apostrophes, and a word boundary looks at one
        // character on each side: the run around the letter with one neighbour each way finds
        // exactly what a search of the whole text would, at a fraction of the cost.
        qsizetype runStart = offset;
        while (runStart > 0 && isContextCharacter(upper[runStart - 1]))
            --runStart;
        qsizetype runEnd = offset + 1;
        while (runEnd < upper.size() && isContextCharacter(upper[runEnd]))
            ++runEnd;
        runStart = std::max<qsizetype>(0, runStart - 1);
        runEnd = std::min(upper.size(), runEnd + 1);
        probe = upper.mid(runStart, runEnd - runStart);
        probe[offset - runStart] = probe[offset - runStart].toLower();

        const CompiledVisemeRule* winner = nullptr;
        for (const CompiledVisemeRule& rule : rules[size_t(upper[offset].unicode() - u'A')]) {
            if (rule.regex.match(probe).hasMatch()) {
                winner = &rule;
                break;
            }
        }
        if (!winner) {
            result.push_back({});
            ++position;
            continue;
        }
        for (const QString& viseme : winner->visemes)
            result.push_back({.viseme = viseme, .reusesPreviousShape = false});
        for (qsizetype filler = winner->visemes.size(); filler < winner->move; ++filler)
            result.push_back({.viseme = {}, .reusesPreviousShape = true});
        position += size_t(winner->move);
    }
    return result;
}

QStringList visemes(const QString& text)
{
    QStringList result;
    for (const CompanionTextVisemeSlot& slot : visemeSlots(text))
        result.append(slot.viseme);
    return result;
}

} // namespace CompanionTextVisemeTokenizer

} // namespace plumora
