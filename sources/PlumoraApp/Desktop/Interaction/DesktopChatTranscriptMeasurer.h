#pragma once

#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

namespace plumora {

// Measures the transcript's bubble text with the text layout its views draw.
BubbleTextMeasurer desktopChatTranscriptMeasurer();

} // namespace plumora
