#pragma once

#include "PlumoraApp/Chat/SupabaseCompanionChatService.h"

#include <memory>
#include <vector>

namespace plumora {

class SupabaseCompanionChatTable;

// The cloud copy the chat session uses, over the backend's "companion_chat_messages" table.
// Lines go up without their user key (the row carries the backend user instead) and come back
// with the caller's key; tool notes stay local. Main thread.
class CompanionChatCloudTable : public SupabaseCompanionChatService
{
public:
    explicit CompanionChatCloudTable(std::shared_ptr<SupabaseCompanionChatTable> table);
    ~CompanionChatCloudTable() override;

    QCoro::Task<std::vector<PersistedChatMessage>> loadMessages(QString companionID, QString userKey,
                                                                CompanionChatCloudWindow window) override;
    QCoro::Task<> insertMessage(PersistedChatMessage message) override;
    // The one-time upload of an existing local history: 100 lines to a request, in order.
    QCoro::Task<> insertMessages(std::vector<PersistedChatMessage> messages);

private:
    std::shared_ptr<SupabaseCompanionChatTable> m_table;
};

} // namespace plumora
