#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"

namespace plumora {

class LocalRealtimeHub;

// The database functions of the production catalog, each over the rows of LocalRestService.

// "ensure_plumora_identity": the caller's Fablewisp ID, assigned once from the display name
// with a number counted per name; [] for an anonymous caller.
LocalRpc localEnsureIdentityRpc(LocalRestService& rest);
// "plumora_record_pet" {p_pet_count}: counts pets up to the daily limit (the day in UTC).
LocalRpc localRecordPetRpc(LocalRestService& rest, Clock& clock);
// "plumora_get_wallet_link_request" {p_request_id}: the caller's link request, or [].
LocalRpc localWalletLinkRequestRpc(LocalRestService& rest);
// "plumora_send_community_chat_message" {p_channel_id, p_body, p_client_request_id}: stores the
// message, replays a repeated request id, suppresses a quick repeat of the same text, limits an
// author who sends too fast (LocalCommunitySendRule), and broadcasts the new message live.
LocalRpc localSendCommunityMessageRpc(LocalRestService& rest, LocalRealtimeHub& realtime, Clock& clock);

namespace LocalCatalog {
inline constexpr int dailyPetLimit = 10;
inline constexpr int maximumChatMessageCharacters = 600;
inline constexpr auto communityTopic = "realtime:plumora-community-chat";
inline constexpr auto communityUpsertEvent = "chat_message_upsert";
} // namespace LocalCatalog

} // namespace plumora
