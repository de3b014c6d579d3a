#pragma once

namespace plumora {

// Whether what the figure is doing now gives way to a conversation reply; the desktop activity
// queries implement it. Main thread.
class CompanionActivityWindDown
{
public:
    virtual ~CompanionActivityWindDown() = default;
    // The figure is in a phased activity that plays its exit before a reply.
    virtual bool currentActivityWindsDownForConversationReply() const = 0;
};

} // namespace plumora
