#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The text with surrounding white space removed, or none when nothing is left: how optional
// names, titles and keys from outside are read, so blank and absent mean the same.
std::optional<QString> trimmedText(const std::optional<QString>& text);

// The first user-perceived character of `text`, whole (an emoji with its joiners and
// modifiers, a letter with its accents); empty for empty text.
QString firstGrapheme(const QString& text);

// Each word (a run between white space) with its first character in title case and the rest in
// lower case, by code point, so letters outside the basic plane change case too.
QString capitalizedWords(const QString& text);

} // namespace plumora
