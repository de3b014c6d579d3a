#pragma once

#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"

#include <memory>

namespace plumora {

struct AppFoundationParts;
struct AppModelEnvironment;
class BackendClientSet;
class UserCalendar;

// The companion chat's services and stores: identity, conversation and memory clients, the
// encrypted local history, its cloud copy and the open session.
class ChatParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppFoundationParts& foundation);
        const AppModelEnvironment& env;
        const UserCalendar& calendar;
        const BackendClientSet& backendClients;
    };

    explicit ChatParts(const Needs& needs);
    ~ChatParts();

    ChatParts(const ChatParts&) = delete;
    ChatParts& operator=(const ChatParts&) = delete;

    // Declared before the services, whose summary seal borrows the keychain.
    std::shared_ptr<ChatHistoryDisk> chatHistoryDisk;
    std::unique_ptr<ChatHistoryKeychain> chatHistoryKeychain;
    std::unique_ptr<CompanionIdentityStore> companionIdentity;
    std::unique_ptr<CompanionChatServices> chatServices;
    std::unique_ptr<LocalCompanionChatStore> chatHistoryStore;
    std::unique_ptr<CompanionChatCloudTable> chatCloudCopy;
    std::unique_ptr<CompanionChatSessionController> chatSession;

private:
    Needs m_needs;
};

} // namespace plumora
