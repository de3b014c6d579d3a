#pragma once

#include <QString>

#include <optional>

namespace plumora {

class CompanionPack;

// Where a gift's accessory icon lies: "accessory-icons/<accessory>--<variation>.png" in the
// reward's pack folder, found only through the pack's own file resolution (an ID that would
// leave the folder finds nothing). A missing icon is looked for once for the life of the
// process; the views' image cache keeps the decoded pictures. Main thread.
namespace FriendGiftRewardIconCache {

std::optional<QString> iconFile(const CompanionPack& pack, const QString& accessoryID,
                                const QString& variationID);
// How many times the disk was asked (for tests).
int diskLookups();

} // namespace FriendGiftRewardIconCache

} // namespace plumora
