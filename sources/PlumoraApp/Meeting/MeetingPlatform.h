#pragma once

#include "PlumoraAppSupport/Json.h"

namespace plumora {

// The kinds of video meeting the program tells apart; the raw value is the case name.
enum class MeetingPlatform { googleMeet, zoomNative, zoomWeb, teamsNative, teamsWeb, facetimeNative };

PLUMORA_JSON_TEXT_ENUM(MeetingPlatform, {MeetingPlatform::googleMeet, "googleMeet"},
                       {MeetingPlatform::zoomNative, "zoomNative"}, {MeetingPlatform::zoomWeb, "zoomWeb"},
                       {MeetingPlatform::teamsNative, "teamsNative"}, {MeetingPlatform::teamsWeb, "teamsWeb"},
                       {MeetingPlatform::facetimeNative, "facetimeNative"})

} // namespace plumora
