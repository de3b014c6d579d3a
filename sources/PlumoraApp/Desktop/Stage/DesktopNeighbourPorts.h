#pragma once

#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/CompanionOrchestration.h"
#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"

namespace plumora {

struct DesktopNeighbours
{
    CompanionOrchestration* orchestration = nullptr;
};

} // namespace plumora
