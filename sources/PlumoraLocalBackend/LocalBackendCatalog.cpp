#include "PlumoraLocalBackend/LocalBackendCatalog.h"

#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"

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
    rest.addTable({.name = QStringLiteral("plumora_identities"),
                   .primaryKey = QStringLiteral("user_id"),
                   .writable = false,
                   .uuidColumns = {QStringLiteral("user_id")}});
}

void installRpcs(LocalBackend& backend)
{
    LocalRestService& rest = backend.rest();
    rest.addRpc(QStringLiteral("ensure_plumora_identity"), localEnsureIdentityRpc(rest));
    rest.addRpc(QStringLiteral("plumora_record_pet"), localRecordPetRpc(rest, backend.clock()));
    rest.addRpc(QStringLiteral("plumora_get_wallet_link_request"), localWalletLinkRequestRpc(rest));
    rest.addRpc(QStringLiteral("plumora_send_community_chat_message"),
                localSendCommunityMessageRpc(rest, backend.realtime(), backend.clock()));
}

} // namespace

void installLocalBackendCatalog(LocalBackend& backend)
{
    installTables(backend.rest());
    installRpcs(backend);
}

} // namespace plumora
