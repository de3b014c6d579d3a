#pragma once

#include <QString>

#include <optional>

namespace plumora {

// How a realtime voice session is configured for a companion; built when the session starts,
// never stored.
struct CompanionAgentProfile
{
    std::optional<QString> voiceID;
    std::optional<QString> systemPrompt;

    bool operator==(const CompanionAgentProfile&) const = default;
};

} // namespace plumora
