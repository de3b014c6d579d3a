#pragma once

#include "PlumoraApp/Chat/PersistedChatMessage.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace plumora {

// The state of the open conversation. Only the members of the current kind are meaningful.
struct CompanionChatSessionState
{
    enum class Kind {
        // A load for this user and companion, identified by the token, is running.
        loading,
        // The conversation of this user and companion is loaded and accepts lines.
        ready,
        // The local history failed with unreadable data: the conversation starts empty and still
        // accepts lines.
        failedToLoadCorruptData,
        // The history's secrets were unavailable: nothing can be read or written; the
        // conversation still accepts lines, which are not stored locally.
        failedToLoadKeyUnavailable,
        // No conversation is open.
        unloaded,
    };

    Kind kind = Kind::unloaded;
    QString userKey;
    QString companionID;
    QUuid token;
    QString errorDescription;
    // Always empty; kept so the state reads as the conversation's own record.
    std::vector<PersistedChatMessage> fallbackMessages;

    static CompanionChatSessionState loading(QString userKey, QString companionID, QUuid token);
    static CompanionChatSessionState ready(QString userKey, QString companionID, QUuid token);
    static CompanionChatSessionState failedToLoadCorruptData(QString errorDescription);
    static CompanionChatSessionState failedToLoadKeyUnavailable(QString errorDescription);
    static CompanionChatSessionState unloaded() { return {}; }

    // "unloaded", "loading", "ready", "failed_corrupt_data" or "failed_key_unavailable".
    QString code() const;
    // Ready for exactly this user key and companion (text equality).
    bool isReadyFor(const QString& userKey, const QString& companionID) const;

    bool operator==(const CompanionChatSessionState&) const = default;
};

} // namespace plumora
