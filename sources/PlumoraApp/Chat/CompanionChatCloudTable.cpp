#include "PlumoraApp/Chat/CompanionChatCloudTable.h"

#include "PlumoraServices/Backend/SupabaseCompanionChatTable.h"

namespace plumora {

namespace {

using TableError = SupabaseCompanionChatTable::ServiceError;

SupabaseChatMessageRow rowOf(const PersistedChatMessage& message)
{
    SupabaseChatMessageRow row;
    row.id = message.id;
    row.companionId = message.companionID;
    row.localSequence = message.localSequence;
    row.role = message.role;
    row.content = message.content;
    row.createdAt = message.createdAt;
    return row;
}

PersistedChatMessage messageOf(const SupabaseChatMessageRow& row, const QString& userKey)
{
    PersistedChatMessage message;
    message.version = 1;
    message.id = row.id;
    message.companionID = row.companionId;
    message.userKey = userKey;
    message.localSequence = row.localSequence;
    message.role = row.role;
    message.content = row.content;
    message.createdAt = row.createdAt;
    return message;
}

CompanionChatCloudError cloudError(const TableError& error)
{
    using Kind = CompanionChatCloudError::Kind;
    switch (error.kind()) {
    case TableError::Kind::notAuthenticated:
        return CompanionChatCloudError(Kind::notAuthenticated, error.action());
    case TableError::Kind::requestTimedOut:
        return CompanionChatCloudError(Kind::requestTimedOut, error.action());
    case TableError::Kind::networkUnavailable:
        return CompanionChatCloudError(Kind::networkUnavailable, error.action());
    case TableError::Kind::schemaMissing:
        return CompanionChatCloudError(Kind::schemaMissing, error.action());
    case TableError::Kind::operationFailed:
        break;
    }
    return CompanionChatCloudError(Kind::operationFailed, error.action());
}

} // namespace

CompanionChatCloudTable::CompanionChatCloudTable(std::shared_ptr<SupabaseCompanionChatTable> table)
    : m_table(std::move(table))
{
}

CompanionChatCloudTable::~CompanionChatCloudTable() = default;

QCoro::Task<std::vector<PersistedChatMessage>>
CompanionChatCloudTable::loadMessages(QString companionID, QString userKey, CompanionChatCloudWindow window)
{
    std::vector<SupabaseChatMessageRow> rows;
    try {
        rows = co_await m_table->loadMessages(companionID, {window.offset, window.limit, window.newest});
    } catch (const TableError& error) {
        throw cloudError(error);
    }
    std::vector<PersistedChatMessage> messages;
    messages.reserve(rows.size());
    for (const SupabaseChatMessageRow& row : rows)
        messages.push_back(messageOf(row, userKey));
    co_return messages;
}

QCoro::Task<> CompanionChatCloudTable::insertMessage(PersistedChatMessage message)
{
    try {
        co_await m_table->insertMessage(rowOf(message));
    } catch (const TableError& error) {
        throw cloudError(error);
    }
}

QCoro::Task<> CompanionChatCloudTable::insertMessages(std::vector<PersistedChatMessage> messages)
{
    std::vector<SupabaseChatMessageRow> rows;
    rows.reserve(messages.size());
    for (const PersistedChatMessage& message : messages)
        rows.push_back(rowOf(message));
    try {
        co_await m_table->insertMessages(std::move(rows));
    } catch (const TableError& error) {
        throw cloudError(error);
    }
}

} // namespace plumora
