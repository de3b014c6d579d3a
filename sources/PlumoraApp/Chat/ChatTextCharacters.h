#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace plumora::ChatTextCharacters {

// The chat's text rules count user-perceived characters (extended grapheme clusters). These
// helpers read one character's first scalar, so a rule can ask what kind of character it is.

// Offsets (UTF-16) where characters begin, followed by the end of the text.
QList<qsizetype> boundaries(QStringView text);

// The first Unicode scalar of `character` (0 for an empty view).
char32_t firstScalar(QStringView character);

// The first scalar has the Unicode White_Space property (spaces, tabs, every line break).
bool isWhitespace(QStringView character);

// The first scalar is one of U+000A, U+000B, U+000C, U+000D, U+0085, U+2028, U+2029.
bool isNewline(QStringView character);

// Whitespace (as above) removed from both ends, whole characters at a time.
QString trimmed(QStringView text);

// `text` when it has at most `maximum` characters; else its first `maximum` characters and an
// ellipsis. Reads little more of `text` than that, however long it is.
QString leading(QStringView text, qsizetype maximum);

} // namespace plumora::ChatTextCharacters
