#include "PlumoraApp/UserState/FriendStateLoaders.h"

#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <cmath>

namespace plumora {

std::map<QString, QDateTime> loadAcknowledgedFriendRequestTimestamps(UserDefaults& defaults)
{
    std::map<QString, QDateTime> result;
    const std::optional<Json> stored = defaults.json(UserStateKeys::acknowledgedFriendRequestTimestamps);
    if (!stored || !stored->is_object())
        return result;
    for (const auto& [userKey, value] : stored->items()) {
        if (!value.is_number())
            continue;
        const double seconds = value.get<double>();
        // Beyond any date a clock can give: as unreadable as text.
        if (!std::isfinite(seconds) || std::abs(seconds) > 1e14)
            continue;
        result.emplace(QString::fromStdString(userKey),
                       QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC));
    }
    return result;
}

namespace {
template <typename Value>
Value entryOfUser(UserDefaults& defaults, const QString& key, const std::optional<QString>& userKey)
{
    if (!userKey)
        return {};
    auto map = PerUserStore<Value>(defaults, key).load();
    const auto found = map.find(*userKey);
    return found == map.end() ? Value{} : std::move(found->second);
}
} // namespace

std::vector<Json> loadPendingFriendEmojiSendMotions(UserDefaults& defaults,
                                                    const std::optional<QString>& userKey)
{
    return entryOfUser<std::vector<Json>>(defaults, UserStateKeys::pendingFriendEmojiSendMotions, userKey);
}

std::map<QString, Json> loadFriendMessageReadCursors(UserDefaults& defaults,
                                                     const std::optional<QString>& userKey)
{
    return entryOfUser<std::map<QString, Json>>(defaults, UserStateKeys::friendMessageReadCursors, userKey);
}

} // namespace plumora
