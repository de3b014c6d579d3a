#pragma once

#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/CompanionOrchestration.h"
#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopLocomotion.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"

namespace plumora {

struct DesktopNeighbours
{
    DesktopLocomotion* locomotion = nullptr;
    CompanionOrchestration* orchestration = nullptr;
};

} // namespace plumora
