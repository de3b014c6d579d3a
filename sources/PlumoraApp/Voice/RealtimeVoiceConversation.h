#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QString>

namespace plumora {

// What the running conversation's own parts (the mouth, the reply bubbles, the silence watchdog)
// ask of the conversation that owns them; the conversation implements it, as they are its members.
class RealtimeVoiceConversation
{
public:
    virtual ~RealtimeVoiceConversation() = default;
    // From the start until the conversation ends or the start fails.
    virtual bool isActive() const = 0;
    // Advanced by every start; a task of an earlier conversation finds it moved on.
    virtual GenerationCounter::Value generation() const = 0;
    // Partner packs move no mouth with the agent's words.
    virtual bool isPartnerPack(const QString& companionID) const = 0;
    // The companion is silent and no tool of the agent runs.
    virtual bool isQuiet() const = 0;
    virtual void end() = 0;
};

} // namespace plumora
