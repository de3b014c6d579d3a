#pragma once

#include <QString>

namespace plumora {

// Removes the short bracketed stage directions ("[smiles]") the chat model writes into replies,
// before they are shown or spoken.
namespace CompanionDisplayTagStripper {

// A tag is "[" followed within 40 characters by "]", with no "[" and no line feed in between.
// Each tag goes, with the one whitespace character right after it; the result is not trimmed.
// An unclosed "[" stays as typed.
QString strippingDisplayTags(const QString& text);

} // namespace CompanionDisplayTagStripper

} // namespace plumora
