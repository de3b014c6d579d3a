#pragma once

#include <QString>

// The user-defaults keys of the reward sessions' per-user maps.
namespace plumora::RewardsKeys {

inline const QString pendingGrants = QStringLiteral("plumora.pendingGrantsByUserKey");
inline const QString emberState = QStringLiteral("plumora.emberStateByUserKey");
inline const QString collectionState = QStringLiteral("plumora.collectionStateByUserKey");
inline const QString dailyStreakState = QStringLiteral("plumora.dailyStreakStateByUserKey");

} // namespace plumora::RewardsKeys
