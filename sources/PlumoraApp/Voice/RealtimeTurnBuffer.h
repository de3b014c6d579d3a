#pragma once

#include <QString>

#include <vector>

namespace plumora {

// Puts a voice conversation's transcripts back in the order they were spoken: the session
// numbers every turn of both speakers, but the user's transcript may arrive after the reply to
// it. Turns that could not be written wait in `deferred`, across conversations, for the chat to
// load. A value; main thread.
struct RealtimeTurnBuffer
{
    struct Turn
    {
        int turnIndex = 0;
        QString text;
        bool isAgent = false;
        bool operator==(const Turn&) const = default;
    };
    struct DeferredTurn
    {
        QString text;
        bool isAgent = false;
        QString userKey;
        QString companionID;
        bool operator==(const DeferredTurn&) const = default;
    };

    std::vector<Turn> pending;
    int nextExpectedTurnIndex = 0;
    std::vector<DeferredTurn> deferred;

    // A conversation starts counting from 0 again; deferred turns stay.
    void beginConversation();
    // Takes the turn (trimmed, even when empty: it still holds its place) and returns the
    // turns now due, in order.
    std::vector<Turn> append(const QString& text, bool isAgent, int turnIndex);
    // Everything still pending, by index (ties in arrival order); the next index is unchanged.
    std::vector<Turn> flush();
};

} // namespace plumora
