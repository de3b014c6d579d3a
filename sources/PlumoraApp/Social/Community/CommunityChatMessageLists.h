#pragma once

#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"

#include <optional>

namespace plumora {

class AccessModel;
class CommunityChatController;
class CommunityChatMentionDelivery;
class CommunityChatStateModel;

// The community chat's message lists, kept in message order: a fetched snapshot merged in, a
// live message put in its place, a removed one taken out, the user's own messages under the
// current profile's name and picture. The newest message seen per channel decides what counts
// as arriving: another user's new message raises the unread mark while the page is closed, and
// the companion may mention it. Main thread.
class CommunityChatMessageLists
{
public:
    struct Parts
    {
        CommunityChatStateModel& state;
        // The user's own messages never arrive.
        const AccessModel& access;
        // Whether the page is open.
        const CommunityChatController& chat;
        CommunityChatMentionDelivery& mentions;
    };

    explicit CommunityChatMessageLists(Parts parts);

    void applySnapshot(const CommunityChatChannelMessages& snapshot);
    void upsert(const PlumoraCommunityChatMessage& message);
    // Without a channel the message is removed wherever it is.
    void remove(const QUuid& id, std::optional<PlumoraCommunityChatChannel> channel);
    // The user's own messages take the current profile's name and picture.
    void refreshCurrentUserMessages();
    // Forgets what was seen, for the next user.
    void forgetObserved() { m_observedCursors.clear(); }
    const CommunityChatObservedCursors& observedCursors() const { return m_observedCursors; }

private:
    bool isOwn(const PlumoraCommunityChatMessage& message) const;
    void refreshObservedCursor(PlumoraCommunityChatChannel channel);
    void handleRemoteArrival(const PlumoraCommunityChatMessage& message);

    Parts m_parts;
    CommunityChatObservedCursors m_observedCursors;
};

} // namespace plumora
