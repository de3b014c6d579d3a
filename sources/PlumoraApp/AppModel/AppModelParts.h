#pragma once

// Every composition of the model with its parts complete: for the hub's own file, the shell that
// hands parts to the views, and tests that drive the production composition.
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/Turn/ChatTurnParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Speech/SpeechParts.h"
