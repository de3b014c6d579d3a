#pragma once

#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace plumora {

// A failure of the cloud copy of the companion chat, with the label of the action that failed
// ("Load chat messages", "Insert chat message").
class CompanionChatCloudError : public PlumoraError
{
public:
    enum class Kind { notAuthenticated, requestTimedOut, networkUnavailable, schemaMissing, operationFailed };

    CompanionChatCloudError(Kind kind, QString actionLabel);
    Kind kind() const { return m_kind; }
    const QString& actionLabel() const { return m_actionLabel; }

private:
    Kind m_kind;
    QString m_actionLabel;
};

// Which lines a load of the cloud copy reads: all of them (no limit), `limit` lines from
// `offset` in the copy's order, or the newest `limit` lines.
struct CompanionChatCloudWindow
{
    qint64 offset = 0;
    std::optional<qint64> limit;
    bool newest = false;
};

// The cloud copy of the companion chat (the backend's "companion_chat_messages" table), as the
// chat session controller uses it. The backend adapter implements it; the model hands one to
// the controller only when the cloud copy is switched on. Main thread.
class SupabaseCompanionChatService
{
public:
    virtual ~SupabaseCompanionChatService() = default;

    // The lines of the signed-in backend user with this companion within `window`, ordered by
    // local sequence ascending; each carries version 1 and the given `userKey`. Throws
    // CompanionChatCloudError.
    virtual QCoro::Task<std::vector<PersistedChatMessage>> loadMessages(QString companionID, QString userKey,
                                                                        CompanionChatCloudWindow window) = 0;
    // Writes one line; a line whose id the table already holds is ignored, not an error.
    // Throws CompanionChatCloudError.
    virtual QCoro::Task<> insertMessage(PersistedChatMessage message) = 0;
};

} // namespace plumora
