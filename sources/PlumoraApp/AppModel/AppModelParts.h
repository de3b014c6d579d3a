#pragma once

// Every composition of the model with its parts complete: for the hub's own file, the shell that
// hands parts to the views, and tests that drive the production composition.
#include "PlumoraApp/AppModel/AccountParts.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/ChatParts.h"
#include "PlumoraApp/AppModel/ChatTurnParts.h"
#include "PlumoraApp/AppModel/CompanionLifecycleParts.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/DesktopInteractionParts.h"
#include "PlumoraApp/AppModel/DesktopLifeParts.h"
#include "PlumoraApp/AppModel/DesktopParts.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SocialParts.h"
#include "PlumoraApp/AppModel/SpeechParts.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
