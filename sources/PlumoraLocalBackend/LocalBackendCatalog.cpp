#include "PlumoraLocalBackend/LocalBackendCatalog.h"

#include "PlumoraLocalBackend/Functions/Chat/LocalAgentModelProxy.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatFunction.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/Functions/LocalMemoryFunction.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantsFunction.h"
#include "PlumoraLocalBackend/Functions/LocalRewardWalletFunction.h"
#include "PlumoraLocalBackend/Functions/LocalSummarizeFunction.h"
#include "PlumoraLocalBackend/Functions/LocalUnavailableFunctions.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechFunction.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalRealtimeVoiceFunction.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgent.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraLocalBackend/Storage/LocalStorageService.h"

namespace plumora {

namespace {

using Access = LocalTableRule::Access;

// The tables the clients read and write, with the rules a hosted project gives them.
void installTables(LocalRestService& rest)
{
    // The shared profile others see beside a community message; its owner is its id.
    rest.addTable({.name = QStringLiteral("profiles"),
                   .access = Access::publicRead,
                   .ownerColumn = QStringLiteral("id"),
                   .uuidColumns = {QStringLiteral("id")}});
    // Community chat: every signed-in user reads it; only the send function writes it.
    rest.addTable(
        {.name = QStringLiteral("chat_messages"),
         .access = Access::publicRead,
         .ownerColumn = QStringLiteral("author_id"),
         .writable = false,
         .uuidColumns = {QStringLiteral("id"), QStringLiteral("author_id")},
         .foreignKeys = {{QStringLiteral("chat_messages_author_id_fkey"), QStringLiteral("author_id"),
                          QStringLiteral("profiles"), QStringLiteral("id")}}});
    rest.addTable({.name = QStringLiteral("companion_chat_messages")});
    rest.addTable({.name = QStringLiteral("user_companion_stats"),
                   .primaryKey = QStringLiteral("user_id"),
                   .writable = false,
                   .uuidColumns = {QStringLiteral("user_id")}});
    // Wallets and link requests are written by the wallet bridge, which a local install lacks.
    rest.addTable({.name = QStringLiteral("user_wallets"), .writable = false});
    rest.addTable({.name = QStringLiteral("wallet_link_requests"),
                   .primaryKey = QStringLiteral("request_id"),
                   .writable = false,
                   .uuidColumns = {QStringLiteral("request_id"), QStringLiteral("user_id")}});
    rest.addTable({.name = QStringLiteral("feedback"), .access = Access::guestInsert});
    // The engagement state a user carries between machines: per companion, and per account.
    // The database stamps updated_at on every write.
    rest.addTable({.name = QStringLiteral("user_companion_v1_state"),
                   .keyColumns = {QStringLiteral("user_id"), QStringLiteral("companion_id")},
                   .uuidColumns = {QStringLiteral("user_id")},
                   .timestampColumns = {},
                   .writeTimeColumns = {QStringLiteral("updated_at")}});
    rest.addTable({.name = QStringLiteral("user_account_v1_state"),
                   .primaryKey = QStringLiteral("user_id"),
                   .uuidColumns = {QStringLiteral("user_id")},
                   .timestampColumns = {},
                   .writeTimeColumns = {QStringLiteral("updated_at")}});
    rest.addTable({.name = QStringLiteral("plumora_identities"),
                   .primaryKey = QStringLiteral("user_id"),
                   .writable = false,
                   .uuidColumns = {QStringLiteral("user_id")}});
    // The token shop: every signed-in user reads what is on sale, each user only what they own;
    // both are written by the shop's payment side, which a local install lacks, so its shop
    // sells nothing and every accessory stays free to wear.
    rest.addTable({.name = QStringLiteral("shop_items"),
                   .access = Access::publicRead,
                   .writable = false,
                   .uuidColumns = {}});
    rest.addTable({.name = QStringLiteral("user_shop_items"),
                   .keyColumns = {QStringLiteral("user_id"), QStringLiteral("item_id")},
                   .writable = false,
                   .uuidColumns = {QStringLiteral("user_id")}});
    LocalFriendsRows::addTables(rest);
}

void installRpcs(LocalBackend& backend)
{
    LocalRestService& rest = backend.rest();
    rest.addRpc(QStringLiteral("ensure_plumora_identity"), localEnsureIdentityRpc(rest));
    rest.addRpc(QStringLiteral("plumora_record_pet"), localRecordPetRpc(rest, backend.clock()));
    rest.addRpc(QStringLiteral("plumora_get_wallet_link_request"), localWalletLinkRequestRpc(rest),
                LocalRpcKind::readsOnly);
    rest.addRpc(QStringLiteral("plumora_send_community_chat_message"),
                localSendCommunityMessageRpc(rest, backend.realtime(), backend.clock()));
    installLocalFriendRequestRpcs(rest, backend.realtime(), backend.clock());
    installLocalFriendMessageRpcs(rest, backend.clock(), backend.options().minimumEmojiCooldown);
    installLocalFriendGiftRpcs(rest, backend.store(), backend.clock());
}

// The private channels only some users may join: a friendship's own channel admits its two
// users and nobody else.
void installRealtimeRules(LocalBackend& backend)
{
    LocalRestService& rest = backend.rest();
    backend.realtime().addPrivateChannelRule(
        LocalFriendsRows::friendshipChannelPrefix, [&rest](const QString& userId, const QString& friendship) {
            return LocalFriendsRows::isFriendshipParty(rest, friendship, userId);
        });
}

// The buckets the profile (avatars) and feedback (attachments) clients write to.
void installBuckets(LocalBackend& backend)
{
    backend.storage().addBucket(QStringLiteral("avatars"), true);
    backend.storage().addBucket(QStringLiteral("feedback-attachments"), false, true);
}

// The functions with little to them; the chat and speech functions are installed apart. The
// summaries ask the chat function's model, so one discovery serves both.
void installSmallFunctions(LocalBackend& backend, LocalChatModel& chatModel, LocalVoiceAgent& voiceAgent)
{
    LocalFunctions& functions = backend.functions();
    functions.addFunction(QStringLiteral("ai-summarize"),
                          localSummarizeFunction(chatModel, backend.network(), backend.clock()));
    functions.addFunction(QStringLiteral("memory/store"),
                          localMemoryStoreFunction(backend.store(), backend.clock()));
    functions.addFunction(QStringLiteral("progression-grants"),
                          localRewardGrantsFunction(backend.store(), backend.rest(), backend.clock()));
    functions.addFunction(QStringLiteral("progression-wallet"), localRewardWalletFunction(backend.store()));
    functions.addFunction(QStringLiteral("composio"), localIntegrationsFunction());
    functions.addFunction(QStringLiteral("llm-proxy"),
                          localAgentModelProxyFunction(chatModel, backend.network(), backend.clock()));
    functions.addFunction(QStringLiteral("realtime-voice"),
                          localRealtimeVoiceFunction(backend.store(), backend.clock(), voiceAgent));
}

// "ai-chat": the chat model on this machine. The function is the backend's child, so it
// outlives the functions area that calls it.
LocalChatFunction& installChatFunction(LocalBackend& backend)
{
    auto* function =
        new LocalChatFunction(backend.options().chatModel, backend.clock(), backend.network(), &backend);
    backend.functions().addFunction(QString::fromLatin1(LocalChatFunction::name),
                                    [function](LocalRequest request, LocalCaller caller) {
                                        return function->handle(std::move(request), std::move(caller));
                                    });
    return *function;
}

void installSpeechFunction(LocalBackend& backend)
{
    auto speech =
        std::make_shared<LocalSpeechFunction>(backend.options().speech, backend.clock(), backend.network());
    backend.functions().addFunction(
        QStringLiteral("ai-tts"), [speech](LocalRequest request, LocalCaller caller) {
            return LocalSpeechFunction::answer(speech, std::move(request), std::move(caller));
        });
}

} // namespace

void installLocalBackendCatalog(LocalBackend& backend)
{
    installTables(backend.rest());
    installRpcs(backend);
    installRealtimeRules(backend);
    installBuckets(backend);
    LocalChatFunction& chat = installChatFunction(backend);
    // The backend's child, made after the chat function it asks, so it goes before it.
    auto* voiceAgent =
        new LocalVoiceAgent(LocalVoiceAgent::Parts{.store = backend.store(),
                                                   .clock = backend.clock(),
                                                   .chatModel = chat.model(),
                                                   .network = backend.network(),
                                                   .recognition = backend.options().speechRecognition,
                                                   .espeakDataPath = backend.options().speech.espeakDataPath},
                            &backend);
    backend.setVoiceAgent(voiceAgent);
    installSmallFunctions(backend, chat.model(), *voiceAgent);
    installSpeechFunction(backend);
}

} // namespace plumora
