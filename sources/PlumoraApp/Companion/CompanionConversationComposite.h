#pragma once

namespace plumora {

// The running conversation's layered pose as the desktop's motions ask it: whether one holds the
// figure, and a re-composition after a motion changed the base clip under it. Main thread.
class CompanionConversationComposite
{
public:
    virtual ~CompanionConversationComposite() = default;
    // A conversation is engaged on the desktop.
    virtual bool desktopConversationEngaged() const = 0;
    // Re-applies the layers over the new base while a beat runs; nothing otherwise.
    virtual void refreshConversationCompositeForBaseChangeIfActive() = 0;
};

} // namespace plumora
