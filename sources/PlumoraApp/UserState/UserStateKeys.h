#pragma once

#include <QString>

// The user-defaults keys of the per-user state and of the older single-user layout.
namespace plumora::UserStateKeys {

inline const QString careState = QStringLiteral("plumora.careStateByUserKey");
inline const QString progressionState = QStringLiteral("plumora.progressionStateByUserKey");
inline const QString inventoryState = QStringLiteral("plumora.inventoryStateByUserKey");
inline const QString inventoryLedgerState = QStringLiteral("plumora.inventoryLedgerStateByUserKey");
inline const QString missionLedgerState = QStringLiteral("plumora.missionLedgerStateByUserKey");
inline const QString companionV1StateModifiedAt =
    QStringLiteral("plumora.companionV1StateModifiedAtByUserKey");
inline const QString accountV1StateModifiedAt = QStringLiteral("plumora.accountV1StateModifiedAtByUserKey");
inline const QString careWarningLastSent = QStringLiteral("plumora.careWarningLastSentByCompanionID");

inline const QString acknowledgedFriendRequestTimestamps =
    QStringLiteral("plumora.acknowledgedFriendRequestTimestampsByUserKey");
inline const QString pendingFriendEmojiSendMotions =
    QStringLiteral("plumora.pendingFriendEmojiSendMotionsByUserKey");
inline const QString friendMessageReadCursors = QStringLiteral("plumora.friendMessageReadCursorsByUserKey");

inline const QString legacyCareState = QStringLiteral("plumora.careStateByCompanionID");
inline const QString legacyProgressionState = QStringLiteral("plumora.progressionStateByCompanionID");
inline const QString legacyInventoryState = QStringLiteral("plumora.inventoryStateByCompanionID");
inline const QString legacyInventoryLedgerState = QStringLiteral("plumora.inventoryLedgerState");

} // namespace plumora::UserStateKeys
