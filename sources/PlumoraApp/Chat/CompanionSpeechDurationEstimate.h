#pragma once

#include <QStringView>

namespace plumora {

// How long the companion takes to say a text without audio: the larger of 2.45 words a second
// and 0.045 s a character (user-perceived), plus 0.45 s, kept within 1 to 12 s. The silent lip
// sync and the silent talking beat both use it, so the mouth and the beat end together.
double estimatedCompanionSpeechDuration(QStringView text);

} // namespace plumora
