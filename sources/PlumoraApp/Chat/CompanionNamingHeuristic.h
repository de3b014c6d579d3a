#pragma once

#include <QString>

#include <optional>

namespace plumora {

// Finds, with a small phrase heuristic, a name the user gives the companion ("i'll call you
// Sparky") or their own name ("my name is Robin") in a chat message. Names are one or two
// words of the letters A to Z (with apostrophes and hyphens inside), at most 20 characters,
// never a stop word, returned with each word's first letter upper-cased.
namespace CompanionNamingHeuristic {

// The maximum length of a name, the space between two words included.
inline constexpr qsizetype maximumNameLength = 20;

// A new name for the companion: the first anchor of the list that is followed by a name wins.
std::optional<QString> detectCompanionName(const QString& message);

// The user's own name. While the introduce mission is open (`lenientIntroContext`), "i'm robin"
// and a bare "robin" count too; otherwise "I'm" and "I am" need a capitalised name after them.
std::optional<QString> detectOwnerName(const QString& message, bool lenientIntroContext);

} // namespace CompanionNamingHeuristic

} // namespace plumora
