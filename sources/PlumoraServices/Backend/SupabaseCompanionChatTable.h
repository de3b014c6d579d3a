#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonFwd.h"
#include "PlumoraServices/Backend/BackendServiceError.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;

// One row of "companion_chat_messages": one line of a conversation with a companion. All seven
// keys are written, and all are required when read (missing or null fails the whole load).
struct SupabaseChatMessageRow
{
    QUuid id;
    // The backend user who owns the row.
    QUuid userId;
    QString companionId;
    qint64 localSequence = 0;
    // "user", "assistant"; tool notes never reach the table.
    QString role;
    QString content;
    QDateTime createdAt;

    bool operator==(const SupabaseChatMessageRow&) const = default;

    // Ids as upper-case text; the time in UTC with milliseconds.
    Json encoded() const;
    // Throws JsonDecodeError naming the key. Times are read with or without a fraction.
    static SupabaseChatMessageRow decode(const Json& row);
};

// Which of the rows a load reads: all of them, `limit` rows from `offset` (in ascending
// order), or the newest `limit`.
struct SupabaseChatRowWindow
{
    qint64 offset = 0;
    std::optional<qint64> limit;
    bool newest = false;
};

enum class SupabaseCompanionChatTableErrorKind {
    requestTimedOut,
    networkUnavailable,
    schemaMissing,
    operationFailed,
    notAuthenticated
};

// The cloud copy of the companion chat. Acts for the signed-in user of the client's session,
// whose id goes into every row. Each request is bounded by the client's own time-out (10 s on
// the clock); nothing is retried. Without a client or a signed-in user every call that would
// send fails with notAuthenticated before sending. Main thread.
class SupabaseCompanionChatTable : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds requestTimeout{10};
    static constexpr int batchSize = 100;
    static constexpr auto toolNoteRole = "tool_note";

    class ServiceError : public BackendServiceError<SupabaseCompanionChatTableErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError networkUnavailable(const QString& action);
        static ServiceError schemaMissing(const QString& action);
        static ServiceError operationFailed(const QString& action, const QString& underlying);
        static ServiceError notAuthenticated();

        // The action label of requestTimedOut (and of the other cases that carry one); else empty.
        const QString& action() const { return detail(); }

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    static const QString insertAction;      // "Insert chat message"
    static const QString batchInsertAction; // "Batch insert chat messages"
    static const QString loadAction;        // "Load chat messages"

    explicit SupabaseCompanionChatTable(std::shared_ptr<BackendClient> client, QObject* parent = nullptr);
    ~SupabaseCompanionChatTable() override;

    // Stores one row; a row whose id is already stored is left as it is, and that is success.
    // A tool note is not sent.
    QCoro::Task<> insertMessage(SupabaseChatMessageRow row);
    // Stores the rows in list order, 100 to a request, each request awaited before the next;
    // the first failure ends it (earlier requests stay stored). An empty list (or one of tool
    // notes only) sends nothing and needs no user.
    QCoro::Task<> insertMessages(std::vector<SupabaseChatMessageRow> rows);
    // The signed-in user's rows with `companionId` within `window`, by local sequence ascending
    // (rows without one last), then by id.
    QCoro::Task<std::vector<SupabaseChatMessageRow>> loadMessages(QString companionId,
                                                                  SupabaseChatRowWindow window = {});

    // Sorts a failure of `action`: a missing relation or function gives schemaMissing; a
    // gateway or request time-out requestTimedOut; a failed connection networkUnavailable;
    // anything else operationFailed with its description. A ServiceError passes unchanged.
    static ServiceError mapError(std::exception_ptr error, const QString& action);

private:
    QUuid requireUserID() const;
    QCoro::Task<> upsert(Json rows, QString action);

    std::shared_ptr<BackendClient> m_client;
};

} // namespace plumora
