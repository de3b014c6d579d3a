#include "PlumoraApp/Social/Gifts/FriendGiftRewardIconCache.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace plumora::FriendGiftRewardIconCache {

namespace {

struct Store
{
    QHash<QString, QString> found;
    QSet<QString> misses;
    int lookups = 0;
};

Store& store()
{
    static Store instance;
    return instance;
}

bool isPlainName(const QString& id)
{
    return !id.isEmpty() && !id.contains(u'/') && !id.contains(u'\\') && !id.contains(QChar(0)) &&
           !id.contains(QStringLiteral(".."));
}

} // namespace

std::optional<QString> iconFile(const CompanionPack& pack, const QString& accessoryID,
                                const QString& variationID)
{
    Store& s = store();
    // The pack's folder leads the key: two packs may share accessory and variation IDs.
    const QString key =
        pack.rootURL().toLocalFile() + u'/' + accessoryID + QStringLiteral("--") + variationID;
    if (const auto hit = s.found.constFind(key); hit != s.found.cend())
        return *hit;
    if (s.misses.contains(key))
        return std::nullopt;
    if (!isPlainName(accessoryID) || !isPlainName(variationID)) {
        s.misses.insert(key);
        return std::nullopt;
    }
    ++s.lookups;
    const std::optional<QString> file =
        pack.resolveFile(QStringLiteral("accessory-icons/") + accessoryID + QStringLiteral("--") +
                         variationID + QStringLiteral(".png"));
    if (!file || !QFileInfo(*file).isFile()) {
        s.misses.insert(key);
        return std::nullopt;
    }
    s.found.insert(key, *file);
    return file;
}

int diskLookups()
{
    return store().lookups;
}

} // namespace plumora::FriendGiftRewardIconCache
