#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendFailure.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/CommunityChatWire.h"

#include <QUrlQuery>
#include <algorithm>

namespace plumora {

namespace {

using TableError = SupabaseCompanionChatTable::ServiceError;

const QString chatTableName = QStringLiteral("companion_chat_messages");

QString chatTableUpperId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid chatTableUuid(const Json& row, std::string_view key)
{
    const QUuid id(readRequired<QString>(row, key));
    if (id.isNull())
        throw JsonDecodeError(std::string(key), "not a UUID");
    return id;
}

} // namespace

const QString SupabaseCompanionChatTable::insertAction = QStringLiteral("Insert chat message");
const QString SupabaseCompanionChatTable::batchInsertAction = QStringLiteral("Batch insert chat messages");
const QString SupabaseCompanionChatTable::loadAction = QStringLiteral("Load chat messages");

Json SupabaseChatMessageRow::encoded() const
{
    Json row = Json::object();
    row["id"] = chatTableUpperId(id).toStdString();
    row["user_id"] = chatTableUpperId(userId).toStdString();
    row["companion_id"] = companionId.toStdString();
    row["local_sequence"] = localSequence;
    row["role"] = role.toStdString();
    row["content"] = content.toStdString();
    row["created_at"] = createdAt.toUTC().toString(Qt::ISODateWithMs).toStdString();
    return row;
}

SupabaseChatMessageRow SupabaseChatMessageRow::decode(const Json& row)
{
    requireObject(row);
    SupabaseChatMessageRow decoded;
    decoded.id = chatTableUuid(row, "id");
    decoded.userId = chatTableUuid(row, "user_id");
    decoded.companionId = readRequired<QString>(row, "companion_id");
    decoded.localSequence = readRequired<qint64>(row, "local_sequence");
    decoded.role = readRequired<QString>(row, "role");
    decoded.content = readRequired<QString>(row, "content");
    const QString created = readRequired<QString>(row, "created_at");
    const std::optional<QDateTime> time = CommunityChatWire::parseTimestamp(created);
    if (!time)
        throw JsonDecodeError("created_at", "not a timestamp");
    decoded.createdAt = *time;
    return decoded;
}

TableError TableError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action + QStringLiteral(" timed out while waiting for Supabase."));
}

TableError TableError::networkUnavailable(const QString& action)
{
    return ServiceError(Kind::networkUnavailable, action,
                        action + QStringLiteral(" failed \u2014 network unavailable."));
}

TableError TableError::schemaMissing(const QString& action)
{
    return ServiceError(
        Kind::schemaMissing, action,
        action + QStringLiteral(" failed \u2014 companion chat table is not provisioned on Supabase yet."));
}

TableError TableError::operationFailed(const QString& action, const QString& underlying)
{
    return ServiceError(Kind::operationFailed, action, action + QStringLiteral(" failed: ") + underlying);
}

TableError TableError::notAuthenticated()
{
    return ServiceError(Kind::notAuthenticated, {},
                        QStringLiteral("Sign in to sync companion chat messages."));
}

SupabaseCompanionChatTable::SupabaseCompanionChatTable(std::shared_ptr<BackendClient> client, QObject* parent)
    : QObject(parent), m_client(std::move(client))
{
}

SupabaseCompanionChatTable::~SupabaseCompanionChatTable() = default;

TableError SupabaseCompanionChatTable::mapError(std::exception_ptr error, const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError& service) {
        return service;
    } catch (...) {
    }
    if (BackendFailure::isSchemaMissing(error))
        return ServiceError::schemaMissing(action);
    if (BackendFailure::isTimeout(error))
        return ServiceError::requestTimedOut(action);
    if (BackendFailure::isNetworkUnavailable(error))
        return ServiceError::networkUnavailable(action);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& other) {
        return ServiceError::operationFailed(action, QString::fromUtf8(other.what()));
    } catch (...) {
    }
    return ServiceError::operationFailed(action, QStringLiteral("unknown error"));
}

QUuid SupabaseCompanionChatTable::requireUserID() const
{
    if (!m_client || !m_client->session().tokens())
        throw ServiceError::notAuthenticated();
    const QUuid id(m_client->session().tokens()->userId());
    if (id.isNull())
        throw ServiceError::notAuthenticated();
    return id;
}

QCoro::Task<> SupabaseCompanionChatTable::upsert(Json rows, QString action)
{
    const std::shared_ptr<BackendClient> client = m_client;
    BackendHttpRequest request =
        BackendHttpRequest::json("POST", QStringLiteral("/rest/v1/") + chatTableName, rows);
    request.query.addQueryItem(QStringLiteral("on_conflict"), QStringLiteral("id"));
    request.headers.append(
        qMakePair(QByteArray("Prefer"), QByteArray("resolution=ignore-duplicates,return=representation")));
    try {
        co_await client->send(std::move(request));
    } catch (...) {
        throw mapError(std::current_exception(), action);
    }
}

QCoro::Task<> SupabaseCompanionChatTable::insertMessage(SupabaseChatMessageRow row)
{
    const QUuid userID = requireUserID();
    // Tool notes stay in the local history.
    if (row.role == QLatin1String(toolNoteRole))
        co_return;
    row.userId = userID;
    co_await upsert(row.encoded(), insertAction);
}

QCoro::Task<> SupabaseCompanionChatTable::insertMessages(std::vector<SupabaseChatMessageRow> rows)
{
    std::erase_if(rows,
                  [](const SupabaseChatMessageRow& row) { return row.role == QLatin1String(toolNoteRole); });
    if (rows.empty())
        co_return;
    const QUuid userID = requireUserID();
    for (std::size_t start = 0; start < rows.size(); start += batchSize) {
        Json chunk = Json::array();
        for (std::size_t index = start; index < std::min(rows.size(), start + batchSize); ++index) {
            rows[index].userId = userID;
            chunk.push_back(rows[index].encoded());
        }
        co_await upsert(std::move(chunk), batchInsertAction);
    }
}

QCoro::Task<std::vector<SupabaseChatMessageRow>>
SupabaseCompanionChatTable::loadMessages(QString companionId, SupabaseChatRowWindow window)
{
    const QUuid userID = requireUserID();
    const std::shared_ptr<BackendClient> client = m_client;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("select"), QStringLiteral("*"));
    query.addQueryItem(QStringLiteral("user_id"), QStringLiteral("eq.") + chatTableUpperId(userID));
    query.addQueryItem(QStringLiteral("companion_id"), QStringLiteral("eq.") + companionId);
    // The id breaks ties, so windows taken one after another neither skip nor repeat a row. The
    // newest rows are read in the reverse order and turned round below.
    query.addQueryItem(QStringLiteral("order"), window.newest
                                                    ? QStringLiteral("local_sequence.desc.nullsfirst,id.desc")
                                                    : QStringLiteral("local_sequence.asc.nullslast,id.asc"));
    if (window.limit)
        query.addQueryItem(QStringLiteral("limit"), QString::number(std::max<qint64>(*window.limit, 0)));
    if (window.offset > 0)
        query.addQueryItem(QStringLiteral("offset"), QString::number(window.offset));
    std::vector<SupabaseChatMessageRow> rows;
    try {
        const Json reply = co_await client->select(chatTableName, query);
        if (!reply.is_array())
            throw JsonDecodeError({}, "the chat reply is not a list");
        for (std::size_t index = 0; index < reply.size(); ++index) {
            try {
                rows.push_back(SupabaseChatMessageRow::decode(reply[index]));
            } catch (const JsonDecodeError& error) {
                throw error.withinIndex(index);
            }
        }
    } catch (...) {
        throw mapError(std::current_exception(), loadAction);
    }
    if (window.newest)
        std::reverse(rows.begin(), rows.end());
    co_return rows;
}

} // namespace plumora
