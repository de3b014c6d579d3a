#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <vector>

namespace plumora {

// The role words a chat line is written with; no other role is ever written.
namespace PersistedChatRole {
inline constexpr auto user = "user";
inline constexpr auto assistant = "assistant";
// A note that a tool ran during a reply: kept in the local history only.
inline constexpr auto toolNote = "tool_note";
} // namespace PersistedChatRole

// One line of the conversation between one user and one companion. Every field is set once,
// when the session controller makes the record.
struct PersistedChatMessage
{
    qint64 version = 1;
    QUuid id;
    QString companionID;
    // The per-user state key of the signed-in user.
    QString userKey;
    // Position in the conversation of this user and companion: 0, 1, 2, ... in creation order.
    qint64 localSequence = 0;
    QString role;
    QString content;
    QDateTime createdAt;

    bool operator==(const PersistedChatMessage&) const = default;
};

// One run of consecutive lines of one user and companion: the plain content of one file of the
// encrypted local history. Only `messages` changes after the chunk is made.
struct PersistedChatChunk
{
    qint64 version = 1;
    QString userKey;
    QString companionID;
    qint64 chunkSequence = 0;
    // Closed: the chunk receives no further messages.
    bool sealed = false;
    std::vector<PersistedChatMessage> messages;
    // 1, 2, 3, ... one more at every write of the chunk; 0 for a chunk from before revisions.
    qint64 revision = 0;

    bool operator==(const PersistedChatChunk&) const = default;
};

// The JSON form of the two records as the local history keeps them. Every key is required and
// written, except a chunk's "revision": written when above 0, read as 0 when absent (older
// chunks), refused below 1 when present. Unknown keys are ignored. Ids are written in upper case and read in
// either case; dates are UTC internet date-times with whole seconds ("2026-03-01T09:15:42Z"): a fraction of
// a second is dropped when writing and refused when reading. Decoding throws JsonDecodeError,
// and one bad message fails the whole chunk.
namespace PersistedChatCoding {
Json encodeMessage(const PersistedChatMessage& message);
PersistedChatMessage decodeMessage(const Json& json);
Json encodeChunk(const PersistedChatChunk& chunk);
PersistedChatChunk decodeChunk(const Json& json);
// The stored id text: canonical, upper case, no braces.
QString idText(const QUuid& id);
// Oldest first: by local sequence, then creation time, then id text, the order the local
// history keeps its lines in.
void sortInConversationOrder(std::vector<PersistedChatMessage>& messages);
} // namespace PersistedChatCoding

} // namespace plumora
