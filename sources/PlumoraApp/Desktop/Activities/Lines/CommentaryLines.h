#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <string_view>

namespace plumora {

class RandomSource;

// One authored item of a line pool, in UTF-8. The text may hold placeholders such as {cue} or
// {name}; when the text for a placeholder is missing the item says `fallback` instead, or
// nothing at all when it has no fallback.
struct CommentaryLineItem
{
    std::string_view text;
    std::string_view fallback = {};
};

// The text put in for one placeholder (written without braces); none when it is missing.
struct CommentaryInsertion
{
    std::string_view placeholder;
    std::optional<QString> value;
};

// The helpers every line library shares. Lines and cues are measured in user-perceived
// characters (extended grapheme clusters), so an emoji or an accented letter counts once.
namespace CommentaryLines {

QString text(std::string_view utf8);

qsizetype characterCount(QStringView text);

// The first `count` characters, cut wherever that falls, with nothing added.
QString leadingCharacters(QStringView text, qsizetype count);

// The text without white space and line breaks at either end.
QString trimmed(QStringView text);

// A cue as the ambient pools insert it: trimmed, none when blank, else its first
// `maximumCharacters` characters.
std::optional<QString> preparedCue(const std::optional<QString>& cue, qsizetype maximumCharacters);

// The item with its placeholders filled in; none when a placeholder's text is missing and the
// item has no fallback.
std::optional<QString> resolved(const CommentaryLineItem& item,
                                std::span<const CommentaryInsertion> insertions);
QList<std::optional<QString>> resolved(std::span<const CommentaryLineItem> items,
                                       std::span<const CommentaryInsertion> insertions = {});
QList<std::optional<QString>> constant(std::span<const std::string_view> lines);

// The rule most pools share: absent and blank lines go, every line is trimmed, lines longer
// than `maximumLength` characters go (a line of exactly that length stays), and a line equal to
// one kept before goes. The order is kept.
QStringList cleanedUnique(const QList<std::optional<QString>>& lines,
                          std::optional<qsizetype> maximumLength = std::nullopt);

// One line drawn with equal chance; none for an empty list.
std::optional<QString> drawn(const QStringList& lines, RandomSource& random);

} // namespace CommentaryLines

} // namespace plumora
