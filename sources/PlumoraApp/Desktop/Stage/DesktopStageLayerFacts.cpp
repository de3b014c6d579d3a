#include "PlumoraApp/Desktop/Stage/DesktopStageLayerFacts.h"

namespace plumora {

OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& f)
{
    OverlayLayerSlots::StageFacts s;
    s.companionRaised = f.companionRaised;
    s.companionCarriedOff = f.companionCarriedOff.held();
    s.floatsHeld = f.headBubbleAndFloatsHeld.held();
    s.chromeSuppressed = f.chromeSuppressed;
    s.sleepZsFloat = f.sleepZsFloat;
    return s;
}

} // namespace plumora
