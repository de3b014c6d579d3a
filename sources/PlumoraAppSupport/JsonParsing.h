#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QByteArrayView>

#include <cstddef>

namespace plumora {

// How deeply arrays and objects may nest in text parseJson accepts; deeper text is refused as
// malformed JSON. No document of ours comes near it. Copying, printing and walking a value
// recurse once per level, so a few hundred kilobytes of brackets from outside would otherwise
// overflow the stack of whoever touches the value next.
inline constexpr std::size_t kMaxJsonDepth = 512;

// parseJson for callers that only ask whether the text was a document: a discarded value
// (`is_discarded()`) where parseJson would throw, the depth bound included.
Json parseJsonOrDiscarded(QByteArrayView text);

} // namespace plumora
