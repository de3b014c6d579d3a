#include "PlumoraApp/Desktop/Interaction/DesktopChatTranscriptMeasurer.h"

#include "PlumoraApp/Chat/DesktopChatNookLook.h"
#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"

namespace plumora {

BubbleTextMeasurer desktopChatTranscriptMeasurer()
{
    return BubbleTextLayoutMeasurer::shared(std::make_shared<const BubbleTextLayoutMeasurer>(
        DesktopChatNookLook::bubbleBaseFont(), DesktopChatNookLook::bubbleLetterSpacing,
        DesktopChatNookLook::bubbleLineSpacing));
}

} // namespace plumora
