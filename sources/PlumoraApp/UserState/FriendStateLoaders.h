#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace plumora {

class UserDefaults;

// The per-user values the friends feature writes and the model reads back for it. The records
// belong to the friends feature and are handed over as written.

// State user key → when the friend requests were last acknowledged. Stored as seconds since
// 1970-01-01 UTC (not 2001); an entry that is not a number is skipped, the others load.
std::map<QString, QDateTime> loadAcknowledgedFriendRequestTimestamps(UserDefaults& defaults);
// The user's queued emoji send motions; empty without a key, an entry or readable data.
std::vector<Json> loadPendingFriendEmojiSendMotions(UserDefaults& defaults,
                                                    const std::optional<QString>& userKey);
// The user's read cursors by friend ID; empty without a key, an entry or readable data.
std::map<QString, Json> loadFriendMessageReadCursors(UserDefaults& defaults,
                                                     const std::optional<QString>& userKey);

} // namespace plumora
