#include "PlumoraApp/Desktop/Activities/Lines/CommentaryLines.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace plumora::CommentaryLines {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

namespace {

// Offset (UTF-16) where the character after the first `count` characters begins, or the
// text's length when it has no more.
qsizetype endOfCharacters(QStringView text, qsizetype count, qsizetype* counted = nullptr)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    qsizetype offset = 0;
    while (characters < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        offset = next;
        ++characters;
    }
    if (counted)
        *counted = characters;
    return characters < count ? text.size() : offset;
}

} // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype counted = 0;
    endOfCharacters(text, text.size(), &counted);
    return counted;
}

QString leadingCharacters(QStringView text, qsizetype count)
{
    if (count <= 0)
        return {};
    return text.first(endOfCharacters(text, count)).toString();
}

QString trimmed(QStringView text)
{
    // QChar::isSpace is the Unicode separators plus tab, the line breaks U+000A to U+000D and
    // U+0085: the white-space-and-newline set the authored rules name.
    return text.trimmed().toString();
}

std::optional<QString> preparedCue(const std::optional<QString>& cue, qsizetype maximumCharacters)
{
    if (!cue)
        return std::nullopt;
    const QString clean = trimmed(*cue);
    if (clean.isEmpty())
        return std::nullopt;
    return leadingCharacters(clean, maximumCharacters);
}

std::optional<QString> resolved(const CommentaryLineItem& item,
                                std::span<const CommentaryInsertion> insertions)
{
    // One pass over the template, so an inserted text that happens to hold braces is never
    // read as a placeholder itself.
    const std::string_view pattern = item.text;
    QString line;
    std::size_t start = 0;
    while (start < pattern.size()) {
        const std::size_t open = pattern.find('{', start);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            line += text(pattern.substr(start));
            break;
        }
        line += text(pattern.substr(start, open - start));
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const auto insertion =
            std::find_if(insertions.begin(), insertions.end(),
                         [&](const CommentaryInsertion& each) { return each.placeholder == name; });
        if (insertion == insertions.end()) {
            line += text(pattern.substr(open, close - open + 1));
        } else if (insertion->value) {
            line += *insertion->value;
        } else {
            if (item.fallback.empty())
                return std::nullopt;
            return text(item.fallback);
        }
        start = close + 1;
    }
    return line;
}

QList<std::optional<QString>> resolved(std::span<const CommentaryLineItem> items,
                                       std::span<const CommentaryInsertion> insertions)
{
    QList<std::optional<QString>> lines;
    lines.reserve(qsizetype(items.size()));
    for (const CommentaryLineItem& item : items)
        lines.append(resolved(item, insertions));
    return lines;
}

QList<std::optional<QString>> constant(std::span<const std::string_view> lines)
{
    QList<std::optional<QString>> result;
    result.reserve(qsizetype(lines.size()));
    for (const std::string_view line : lines)
        result.append(text(line));
    return result;
}

QStringList cleanedUnique(const QList<std::optional<QString>>& lines, std::optional<qsizetype> maximumLength)
{
    QStringList kept;
    for (const std::optional<QString>& line : lines) {
        if (!line)
            continue;
        const QString clean = trimmed(*line);
        if (clean.isEmpty())
            continue;
        if (maximumLength && characterCount(clean) > *maximumLength)
            continue;
        if (kept.contains(clean))
            continue;
        kept.append(clean);
    }
    return kept;
}

std::optional<QString> drawn(const QStringList& lines, RandomSource& random)
{
    if (lines.isEmpty())
        return std::nullopt;
    return lines.at(qsizetype(random.uniformInt(0, lines.size() - 1)));
}

} // namespace plumora::CommentaryLines
