#pragma once

#include <QString>

namespace plumora {

// The text a line speaks: its non-blank lines, trimmed, joined into sentences ("hi there" and
// "nice to meet you!" become "hi there. nice to meet you!"). The voice preloads synthesise this
// same text, so a preload matches what the line asks for.
QString spokenOnboardingBody(const QString& body);

// Roughly how long the text takes to say, in seconds, 1 to 12: by words at 2.45 a second or by
// user-perceived characters at 0.045 s each, whichever is longer, plus a 0.45 s lead.
double estimatedOnboardingSpeechDuration(const QString& body);

// A scripted duration as the automation run waits it: 8 % of it, within 0.03 to 0.25 s; every
// other run waits it unchanged.
double onboardingRuntimeDuration(double seconds, bool suppressVoicePlayback);

} // namespace plumora
