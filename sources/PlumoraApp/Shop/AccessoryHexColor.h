#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace plumora {

// The colour of a swatch written as hex: "RRGGBB" or "RRGGBBAA" (alpha last), one optional
// leading "#", surrounding white space ignored. Anything else (shorthand, other lengths, non-hex
// digits) gives no colour; each caller picks its own fallback.
std::optional<QColor> colorFromHex(const QString& text);

} // namespace plumora
