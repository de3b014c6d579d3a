#pragma once

#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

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

// The cloud copy of the companion chat (the backend's "companion_chat_messages" table), as the
// chat session controller uses it. The backend adapter implements it; the model hands one to
// the controller only when the cloud copy is switched on. Main thread.
class SupabaseCompanionChatService
{
public:
    virtual ~SupabaseCompanionChatService() = default;

    // Every line of the signed-in backend user with this companion, ordered by local sequence
    // ascending; each carries version 1 and the given `userKey`. Throws CompanionChatCloudError.
    virtual QCoro::Task<std::vector<PersistedChatMessage>> loadMessages(QString companionID,
                                                                        QString userKey) = 0;
    // Writes one line; a line whose id the table already holds is ignored, not an error.
    // Throws CompanionChatCloudError.
    virtual QCoro::Task<> insertMessage(PersistedChatMessage message) = 0;
};

} // namespace plumora
