#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The text with surrounding white space removed, or none when nothing is left: how optional
// names, titles and keys from outside are read, so blank and absent mean the same.
std::optional<QString> trimmedText(const std::optional<QString>& text);

} // namespace plumora
