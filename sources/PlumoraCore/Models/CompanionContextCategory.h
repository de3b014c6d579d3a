#pragma once

#include "PlumoraAppSupport/TextEnum.h"

namespace plumora {

// What the user is doing in the front application. Searches over every category walk allCases
// in this order and take the first hit.
enum class CompanionContextCategory {
    music,
    video,
    interactive,
    document,
    coding,
    messaging,
    browser,
    focus,
    meeting,
    unknown
};
PLUMORA_JSON_TEXT_ENUM(
    CompanionContextCategory, {CompanionContextCategory::music, "music"},
    {CompanionContextCategory::video, "video"}, {CompanionContextCategory::interactive, "interactive"},
    {CompanionContextCategory::document, "document"}, {CompanionContextCategory::coding, "coding"},
    {CompanionContextCategory::messaging, "messaging"}, {CompanionContextCategory::browser, "browser"},
    {CompanionContextCategory::focus, "focus"}, {CompanionContextCategory::meeting, "meeting"},
    {CompanionContextCategory::unknown, "unknown"})

} // namespace plumora
