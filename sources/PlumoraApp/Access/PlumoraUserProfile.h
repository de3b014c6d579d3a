#pragma once

// The profile is a value of the core, so the backend services below the features can make it.
#include "PlumoraCore/Models/PlumoraUserProfile.h"
