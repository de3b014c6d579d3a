#include "BackendContractCases.h"

namespace plumora::testing {

namespace {

using Who = ContractWho;
using Action = ContractAction;

const char* const adaId = "0b4e28ba-2fa1-11d2-883f-0016d3cca427";
const char* const marenId = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
const char* const tessId = "3f2b8a1e-5c4d-4e6f-9a7b-1c2d3e4f5a6b";
// A well-formed id nobody has.
const char* const nobodyId = "22222222-2222-4222-8222-222222222222";
const char* const walletRequestId = "5d1c1a0e-8f3b-4c2a-9e7d-6b5a4c3d2e1f";

ContractExpect ok()
{
    return {};
}
ContractExpect rows(std::size_t count, Json fields = Json::object())
{
    return {.rows = count, .fields = std::move(fields)};
}
ContractExpect with(Json fields)
{
    return {.fields = std::move(fields)};
}
ContractExpect answer(Json whole)
{
    return {.answer = std::move(whole)};
}
ContractExpect refused(const char* code, std::string message)
{
    return {.code = std::string(code), .message = std::move(message)};
}
ContractExpect raised(std::string message)
{
    return refused("P0001", std::move(message));
}
ContractExpect rowRule(const std::string& table)
{
    return refused("42501", "new row violates row-level security policy for table \"" + table + "\"");
}

ContractStep rpc(Who who, std::string name, Json arguments, ContractExpect expect,
                 std::vector<std::pair<std::string, std::string>> captures = {})
{
    // "{}" in a case is a null; a call without arguments sends an empty object.
    return {who,
            Action::rpc,
            std::move(name),
            arguments.is_null() ? Json::object() : std::move(arguments),
            std::move(expect),
            std::move(captures)};
}
ContractStep select(Who who, std::string table, Json filters, ContractExpect expect)
{
    return {who, Action::select, std::move(table), filters.is_null() ? Json::object() : std::move(filters),
            std::move(expect)};
}
ContractStep insert(Who who, std::string table, Json row, ContractExpect expect)
{
    return {who, Action::insert, std::move(table), std::move(row), std::move(expect)};
}
ContractStep upsert(Who who, std::string table, const char* conflict, Json row, ContractExpect expect)
{
    return {who,
            Action::upsert,
            std::move(table),
            {{"row", std::move(row)}, {"on_conflict", conflict}},
            std::move(expect)};
}
ContractStep join(Who who, std::string channel, bool admitted)
{
    return {who, Action::join, std::move(channel), Json::object(), answer(Json(admitted))};
}

ContractStep upload(Who who, std::string object, bool stored)
{
    return {who, Action::upload, std::move(object), Json::object(), answer(Json(stored))};
}

ContractStep later(int days)
{
    return {Who::server, Action::later, "clock", {{"days", days}}, ok()};
}

// Each person's Fablewisp ID, as the program asks for it after signing in.
std::vector<ContractStep> identities()
{
    return {rpc(Who::ada, "ensure_plumora_identity", {}, rows(1, {{"plumora_username", "ada"}})),
            rpc(Who::maren, "ensure_plumora_identity", {}, rows(1, {{"plumora_username", "maren"}})),
            rpc(Who::tess, "ensure_plumora_identity", {}, rows(1, {{"plumora_username", "tess"}}))};
}

// Ada and Maren as friends, the friendship kept as "{friendship}".
std::vector<ContractStep> friends()
{
    std::vector<ContractStep> steps = identities();
    steps.push_back(rpc(Who::maren, "send_friend_request", {{"recipient", adaId}}, rows(1),
                        {{"request", "/0/request_id"}}));
    steps.push_back(
        rpc(Who::ada, "accept_friend_request", {{"request", "{request}"}}, ok(), {{"friendship", ""}}));
    return steps;
}

std::vector<ContractStep> plus(std::vector<ContractStep> first, std::vector<ContractStep> second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

ContractScenario requestsScenario()
{
    return {
        "a request, its answer and the friendship it makes",
        plus(identities(),
             {
                 rpc(Who::maren, "lookup_user_by_plumora_id", {{"target_id", " @Ada#1001 "}},
                     rows(1, {{"user_id", adaId}, {"username", "ada"}, {"display_name", "Ada"}})),
                 rpc(Who::maren, "lookup_user_by_plumora_id", {{"target_id", "ada#12"}}, rows(0)),
                 rpc(Who::anon, "lookup_user_by_plumora_id", {{"target_id", "ada#1001"}},
                     raised("lookup_user_by_plumora_id: notAuthenticated")),
                 rpc(Who::anon, "send_friend_request", {{"recipient", adaId}},
                     raised("send_friend_request: notAuthenticated")),
                 rpc(Who::maren, "send_friend_request", {{"recipient", marenId}},
                     raised("selfRequestRefused: a user cannot befriend themselves")),
                 rpc(Who::maren, "send_friend_request", {{"recipient", nobodyId}},
                     raised("unknownUser: no user has that id")),
                 rpc(Who::maren, "send_friend_request", {{"recipient", "not-an-id"}},
                     refused("22P02", "invalid input syntax for type uuid: \"not-an-id\"")),
                 rpc(Who::maren, "send_friend_request", {{"recipient", adaId}},
                     rows(1, {{"state", "pending"}, {"friendship_id", nullptr}}),
                     {{"request", "/0/request_id"}}),
                 rpc(Who::maren, "send_friend_request", {{"recipient", adaId}},
                     raised("alreadyPending: a request to that user is pending")),
                 rpc(Who::ada, "list_friend_requests_enriched", {{"direction", "inbound"}},
                     rows(1, {{"request_id", "{request}"},
                              {"other_user_id", marenId},
                              {"other_username", "maren"},
                              {"other_display_name", "Maren"}})),
                 rpc(Who::ada, "list_friend_requests_enriched", {{"direction", "outbound"}}, rows(0)),
                 rpc(Who::ada, "list_friend_requests_enriched", {{"direction", "sideways"}},
                     raised("direction must be inbound, outbound or all")),
                 rpc(Who::tess, "accept_friend_request", {{"request", "{request}"}},
                     raised("friend request not found for this user")),
                 rpc(Who::maren, "accept_friend_request", {{"request", "{request}"}},
                     raised("only the recipient answers a friend request")),
                 rpc(Who::maren, "decline_friend_request", {{"request", "{request}"}},
                     raised("not this user's friend request to answer")),
                 rpc(Who::ada, "accept_friend_request", {{"request", "{request}"}}, ok(),
                     {{"friendship", ""}}),
                 rpc(Who::ada, "accept_friend_request", {{"request", "{request}"}}, answer("{friendship}")),
                 rpc(Who::ada, "decline_friend_request", {{"request", "{request}"}},
                     raised("alreadyFriends: the friend request was accepted")),
                 rpc(Who::maren, "send_friend_request", {{"recipient", adaId}},
                     raised("alreadyFriends: the users are friends")),
                 rpc(Who::ada, "list_friendships", {},
                     rows(1, {{"friendship_id", "{friendship}"},
                              {"other_user_id", marenId},
                              {"other_display_name", "Maren"},
                              {"gift_streak", 0},
                              {"gift_sent_today", false}})),
                 rpc(Who::maren, "list_friendships", {}, rows(1, {{"other_username", "ada"}})),
                 rpc(Who::tess, "list_friendships", {}, rows(0)),
             })};
}

ContractScenario membershipScenario()
{
    return {"a friendship's channel and rows are its two users' only",
            plus(friends(),
                 {
                     join(Who::ada, "plumora-friendship:{friendship}", true),
                     join(Who::maren, "plumora-friendship:{friendship}", true),
                     join(Who::tess, "plumora-friendship:{friendship}", false),
                     join(Who::tess, "plumora-community-chat", true),
                     join(Who::anon, "plumora-community-chat", false),
                     rpc(Who::tess, "send_friend_message", {{"friendship", "{friendship}"}, {"body", "hi"}},
                         raised("friendship not found for this user")),
                     rpc(Who::tess, "list_friend_messages", {{"friendship", "{friendship}"}},
                         raised("friendship not found for this user")),
                     rpc(Who::tess, "remove_friendship", {{"friendship", "{friendship}"}},
                         raised("friendship not found for this user")),
                     select(Who::tess, "friendships", {},
                            refused("PGRST205",
                                    "Could not find the table 'public.friendships' in the schema cache")),
                     select(Who::ada, "friend_messages", {},
                            refused("PGRST205",
                                    "Could not find the table 'public.friend_messages' in the schema cache")),
                     rpc(Who::ada, "remove_friendship", {{"friendship", "{friendship}"}}, answer(nullptr)),
                     rpc(Who::ada, "remove_friendship", {{"friendship", "{friendship}"}}, answer(nullptr)),
                     join(Who::maren, "plumora-friendship:{friendship}", false),
                     rpc(Who::maren, "list_friendships", {}, rows(0)),
                     rpc(Who::maren, "send_friend_message",
                         {{"friendship", "{friendship}"}, {"body", "still there?"}},
                         raised("friendship not found for this user")),
                 })};
}

ContractScenario answersScenario()
{
    return {"a crossed request befriends, a decline holds the sender back, a cancel ends a request",
            plus(identities(),
                 {
                     rpc(Who::ada, "send_friend_request", {{"recipient", marenId}},
                         rows(1, {{"state", "pending"}})),
                     rpc(Who::maren, "send_friend_request", {{"recipient", adaId}},
                         rows(1, {{"state", "accepted"}})),
                     rpc(Who::tess, "send_friend_request", {{"recipient", adaId}}, rows(1),
                         {{"declined", "/0/request_id"}}),
                     rpc(Who::ada, "decline_friend_request", {{"request", "{declined}"}}, answer(nullptr)),
                     rpc(Who::ada, "decline_friend_request", {{"request", "{declined}"}}, answer(nullptr)),
                     rpc(Who::tess, "send_friend_request", {{"recipient", adaId}},
                         raised("senderBlocked: that user declined a request from this sender")),
                     rpc(Who::tess, "send_friend_request", {{"recipient", marenId}}, rows(1),
                         {{"canceled", "/0/request_id"}}),
                     rpc(Who::tess, "cancel_friend_request", {{"request", "{canceled}"}}, answer(nullptr)),
                     rpc(Who::maren, "accept_friend_request", {{"request", "{canceled}"}},
                         raised("the friend request is no longer pending")),
                     rpc(Who::maren, "list_friend_requests_enriched", {{"direction", "all"}}, rows(0)),
                 })};
}

ContractScenario messagesScenario()
{
    const std::string tooLong(4001, 'a');
    return {
        "direct messages and emoji deliveries between friends",
        plus(friends(),
             {
                 rpc(Who::ada, "send_friend_message", {{"friendship", "{friendship}"}, {"body", "hello"}},
                     ok()),
                 rpc(Who::ada, "send_friend_message", {{"friendship", "{friendship}"}, {"body", tooLong}},
                     raised("message too long: body holds at most 4000 characters")),
                 rpc(Who::maren, "list_friend_messages", {{"friendship", "{friendship}"}},
                     rows(1, {{"body", "hello"}, {"sender_id", adaId}, {"message_kind", "text"}})),
                 rpc(Who::maren, "list_friend_messages", {{"friendship", "{friendship}"}, {"since", "soon"}},
                     raised("since must be a timestamp")),
                 rpc(Who::ada, "send_friend_emoji_delivery",
                     {{"friendship", "{friendship}"},
                      {"emoji_id", "wave"},
                      {"emoji_symbol", "\xF0\x9F\x91\x8B"},
                      {"cooldown_seconds", 0},
                      {"sender_companion_id", "pebble"},
                      {"sender_companion_name", "Pebble"}},
                     raised("cooldown_seconds must be a whole number from 1 to 3600")),
                 rpc(Who::ada, "send_friend_emoji_delivery",
                     {{"friendship", "{friendship}"},
                      {"emoji_id", "wave"},
                      {"emoji_symbol", ""},
                      {"cooldown_seconds", 5},
                      {"sender_companion_id", "pebble"},
                      {"sender_companion_name", "Pebble"}},
                     raised("emoji_id and emoji_symbol are required")),
                 rpc(Who::ada, "send_friend_emoji_delivery",
                     {{"friendship", "{friendship}"},
                      {"emoji_id", "wave"},
                      {"emoji_symbol", "\xF0\x9F\x91\x8B"},
                      {"cooldown_seconds", 5},
                      {"sender_companion_id", "pebble"},
                      {"sender_companion_name", "Pebble"}},
                     rows(1, {{"emoji_recorded", true}})),
                 rpc(Who::ada, "send_friend_emoji_delivery",
                     {{"friendship", "{friendship}"},
                      {"emoji_id", "wave"},
                      {"emoji_symbol", "\xF0\x9F\x91\x8B"},
                      {"cooldown_seconds", 5},
                      {"sender_companion_id", "pebble"},
                      {"sender_companion_name", "Pebble"}},
                     rows(1, {{"emoji_recorded", false}, {"message_id", nullptr}})),
                 rpc(Who::maren, "send_friend_emoji_delivery",
                     {{"friendship", "{friendship}"},
                      {"emoji_id", "heart"},
                      {"emoji_symbol", "\xE2\x9D\xA4"},
                      {"cooldown_seconds", 5},
                      {"sender_companion_id", "zuva"},
                      {"sender_companion_name", "Zuva"}},
                     rows(1, {{"emoji_recorded", true}})),
                 rpc(Who::maren, "list_friend_messages", {{"friendship", "{friendship}"}},
                     rows(3, {{"body", "hello"}})),
             })};
}

ContractScenario giftsScenario()
{
    return {"a gift sent once a day, opened once, by its receiver only",
            plus(friends(),
                 {
                     rpc(Who::ada, "record_gift_sent",
                         {{"friendship", "{friendship}"},
                          {"sender_companion_id", "../pebble"},
                          {"sender_companion_name", "Pebble"}},
                         raised("sender_companion_id must be a catalog id")),
                     rpc(Who::ada, "record_gift_sent",
                         {{"friendship", "{friendship}"},
                          {"sender_companion_id", "pebble"},
                          {"sender_companion_name", "Pebble"}},
                         rows(1, {{"gift_recorded", true},
                                  {"gift_streak", 1},
                                  {"consumable_tier", "snack"},
                                  {"gift_sent_today", true}}),
                         {{"gift", "/0/gift_id"}}),
                     rpc(Who::ada, "record_gift_sent",
                         {{"friendship", "{friendship}"},
                          {"sender_companion_id", "pebble"},
                          {"sender_companion_name", "Pebble"}},
                         rows(1, {{"gift_recorded", false}, {"gift_streak", 1}})),
                     rpc(Who::ada, "list_friendships", {},
                         rows(1, {{"gift_sent_today", true}, {"gift_streak", 1}})),
                     rpc(Who::maren, "list_pending_friend_gifts", {},
                         rows(1, {{"gift_id", "{gift}"},
                                  {"sender_display_name", "Ada"},
                                  {"sender_companion_id", "pebble"}})),
                     rpc(Who::ada, "list_pending_friend_gifts", {}, rows(0)),
                     rpc(Who::ada, "open_friend_gift", {{"gift", "{gift}"}},
                         raised("gift not found for this user")),
                     rpc(Who::tess, "accept_friend_gift", {{"gift", "{gift}"}},
                         raised("gift not found for this user")),
                     rpc(Who::maren, "accept_friend_gift", {{"gift", "{gift}"}},
                         rows(1, {{"gift_id", "{gift}"},
                                  {"inventory_granted", false},
                                  {"reward_outcome", nullptr}})),
                     rpc(Who::maren, "open_friend_gift", {{"gift", "{gift}"}, {"accessory", "star cape"}},
                         raised("accessory must be a catalog id")),
                     rpc(Who::maren, "open_friend_gift",
                         {{"gift", "{gift}"}, {"companion", "zuva"}, {"accessory", "star_cape"}},
                         rows(1, {{"reward_outcome", "accessory"},
                                  {"reward_tokens", 0},
                                  {"inventory_granted", false}})),
                     rpc(Who::maren, "open_friend_gift",
                         {{"gift", "{gift}"}, {"companion", "zuva"}, {"accessory", "star_cape"}},
                         rows(1, {{"reward_outcome", "accessory"}})),
                     rpc(Who::maren, "mark_friend_gift_revealed", {{"gift", "{gift}"}}, ok()),
                     rpc(Who::maren, "list_pending_friend_gifts", {}, rows(0)),
                 })};
}

ContractScenario ownRowsScenario()
{
    const Json line = {{"id", "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d"},
                       {"companion_id", "pebble"},
                       {"local_sequence", 1},
                       {"role", "user"},
                       {"content", "hello Pebble"}};
    Json foreign = line;
    foreign["id"] = "8a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d";
    foreign["user_id"] = adaId;
    return {
        "a user's own rows: theirs to read and write, nobody else's",
        {
            insert(Who::ada, "companion_chat_messages", line, ok()),
            select(Who::ada, "companion_chat_messages", {{"companion_id", "pebble"}},
                   rows(1, {{"content", "hello Pebble"}, {"user_id", adaId}})),
            select(Who::maren, "companion_chat_messages", {}, rows(0)),
            select(Who::anon, "companion_chat_messages", {}, rows(0)),
            insert(Who::maren, "companion_chat_messages", foreign, rowRule("companion_chat_messages")),
            insert(Who::anon, "companion_chat_messages", foreign, rowRule("companion_chat_messages")),
            insert(
                Who::ada, "user_account_v1_state",
                {{"mission_ledger", Json::object()}, {"inventory_ledger", {{"foodCounts", Json::array()}}}},
                ok()),
            select(Who::ada, "user_account_v1_state", {}, rows(1, {{"user_id", adaId}})),
            select(Who::maren, "user_account_v1_state", {}, rows(0)),
            insert(Who::ada, "user_companion_v1_state",
                   {{"companion_id", "pebble"}, {"care_state", {{"fed", 1}}}}, ok()),
            select(Who::ada, "user_companion_v1_state", {{"companion_id", "pebble"}}, rows(1)),
            select(Who::maren, "user_companion_v1_state", {}, rows(0)),
            insert(Who::ada, "profiles", {{"id", adaId}, {"display_name", "Ada"}}, ok()),
            select(Who::maren, "profiles", {{"id", adaId}}, rows(1, {{"display_name", "Ada"}})),
            select(Who::anon, "profiles", {}, rows(0)),
            insert(Who::maren, "profiles", {{"id", tessId}, {"display_name", "Not Tess"}},
                   rowRule("profiles")),
            insert(Who::ada, "user_companion_stats", {{"user_id", adaId}, {"total_pets", 99}},
                   refused("42501", "permission denied for table user_companion_stats")),
            insert(Who::ada, "plumora_identities",
                   {{"user_id", adaId}, {"plumora_username", "ada"}, {"plumora_discriminator", 1}},
                   refused("42501", "permission denied for table plumora_identities")),
            select(Who::maren, "plumora_identities", {}, rows(0)),
            insert(Who::anon, "feedback", {{"description", "the cat is stuck"}, {"placement", "menu"}}, ok()),
            insert(Who::anon, "feedback", {{"user_id", adaId}, {"description", "as Ada"}},
                   rowRule("feedback")),
            insert(Who::ada, "feedback", {{"user_id", adaId}, {"description", "mine"}}, ok()),
            insert(Who::ada, "feedback", {{"user_id", marenId}, {"description", "as Maren"}},
                   rowRule("feedback")),
            select(Who::ada, "feedback", {}, rows(0)),
            // The program's upserts: its profile, its progression state, its conversation.
            upsert(Who::ada, "profiles", "id", {{"id", adaId}, {"display_name", "Ada L"}}, ok()),
            select(Who::maren, "profiles", {{"id", adaId}}, rows(1, {{"display_name", "Ada L"}})),
            upsert(Who::maren, "profiles", "id", {{"id", adaId}, {"display_name", "Mallory"}},
                   rowRule("profiles")),
            upsert(Who::ada, "user_companion_v1_state", "user_id,companion_id",
                   {{"user_id", adaId}, {"companion_id", "pebble"}, {"care_state", {{"fed", 2}}}}, ok()),
            select(Who::ada, "user_companion_v1_state", {}, rows(1, {{"care_state", {{"fed", 2}}}})),
            upsert(Who::maren, "user_companion_v1_state", "user_id,companion_id",
                   {{"user_id", adaId}, {"companion_id", "pebble"}, {"care_state", {{"fed", 0}}}},
                   rowRule("user_companion_v1_state")),
            upsert(Who::ada, "companion_chat_messages", "id", line, ok()),
            select(Who::ada, "companion_chat_messages", {}, rows(1)),
        }};
}

ContractScenario accountScenario()
{
    return {
        "pets counted to the day's limit, the wallet link request its owner's only",
        {
            rpc(Who::ada, "plumora_record_pet", {{"p_pet_count", 3}},
                rows(1, {{"out_total_pets", 3}, {"out_daily_pets", 3}, {"out_daily_limit_reached", false}})),
            rpc(Who::ada, "plumora_record_pet", {{"p_pet_count", 20}},
                rows(1, {{"out_total_pets", 10}, {"out_daily_pets", 10}, {"out_daily_limit_reached", true}})),
            rpc(Who::ada, "plumora_record_pet", {{"p_pet_count", -1}},
                raised("pet count must not be negative")),
            rpc(Who::anon, "plumora_record_pet", {{"p_pet_count", 1}},
                refused("42501", "permission denied for function plumora_record_pet")),
            select(Who::ada, "user_companion_stats", {}, rows(1, {{"total_pets", 10}, {"daily_pets", 10}})),
            select(Who::maren, "user_companion_stats", {}, rows(0)),
            insert(Who::server, "wallet_link_requests",
                   {{"request_id", walletRequestId}, {"user_id", adaId}, {"status", "pending"}}, ok()),
            rpc(Who::ada, "plumora_get_wallet_link_request", {{"p_request_id", walletRequestId}},
                rows(1,
                     {{"request_id", walletRequestId}, {"status", "pending"}, {"wallet_address", nullptr}})),
            rpc(Who::maren, "plumora_get_wallet_link_request", {{"p_request_id", walletRequestId}}, rows(0)),
            rpc(Who::ada, "plumora_get_wallet_link_request", {{"p_request_id", "nope"}},
                refused("22P02", "invalid input syntax for type uuid: \"nope\"")),
            rpc(Who::anon, "plumora_get_wallet_link_request", {{"p_request_id", walletRequestId}},
                refused("42501", "permission denied for function plumora_get_wallet_link_request")),
            select(Who::maren, "wallet_link_requests", {}, rows(0)),
            select(Who::ada, "wallet_link_requests", {}, rows(1)),
            rpc(Who::anon, "ensure_plumora_identity", {}, rows(0)),
            rpc(Who::ada, "no_such_function", {},
                refused("PGRST202",
                        "Could not find the function public.no_such_function in the schema cache")),
        }};
}

Json communitySend(const char* channel, std::string body, const char* requestId)
{
    return {{"p_channel_id", channel}, {"p_body", std::move(body)}, {"p_client_request_id", requestId}};
}

ContractScenario communityScenario()
{
    const char* first = "a1b2c3d4-0000-4000-8000-000000000001";
    return {
        "community chat: one send function, read by every signed-in user",
        {
            rpc(Who::ada, "plumora_send_community_chat_message", communitySend("general", "hi", first),
                raised("shared chat profile missing")),
            insert(Who::ada, "profiles", {{"id", adaId}, {"display_name", "Ada"}}, ok()),
            rpc(Who::anon, "plumora_send_community_chat_message", communitySend("general", "hi", first),
                refused("42501", "permission denied for function plumora_send_community_chat_message")),
            rpc(Who::ada, "plumora_send_community_chat_message", communitySend("general", "hi", "x1"),
                refused("22P02", "invalid input syntax for type uuid: \"x1\"")),
            rpc(Who::ada, "plumora_send_community_chat_message", communitySend("random", "hi", first),
                raised("unknown chat channel")),
            rpc(Who::ada, "plumora_send_community_chat_message", communitySend("general", "   ", first),
                raised("chat message is empty")),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("general", std::string(601, 'b'), first), raised("chat message is too long")),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("general", "  hello all  ", first),
                with({{"decision", "sent"},
                      {"message_body", "hello all"},
                      {"message_author_id", adaId},
                      {"author_display_name", "Ada"},
                      {"retry_after_seconds", nullptr}}),
                {{"message", "/message_id"}}),
            rpc(Who::ada, "plumora_send_community_chat_message", communitySend("general", "hello all", first),
                with({{"decision", "idempotent_replay"}, {"message_id", "{message}"}})),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("general", "hello all", "a1b2c3d4-0000-4000-8000-000000000002"),
                with({{"decision", "duplicate_suppressed"},
                      {"message_id", "{message}"},
                      {"retry_after_seconds", 30}})),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("support", "two", "a1b2c3d4-0000-4000-8000-000000000003"),
                with({{"decision", "sent"}})),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("general", "three", "a1b2c3d4-0000-4000-8000-000000000004"),
                with({{"decision", "sent"}})),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("general", "four", "a1b2c3d4-0000-4000-8000-000000000005"),
                with({{"decision", "sent"}})),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("general", "five", "a1b2c3d4-0000-4000-8000-000000000006"),
                with({{"decision", "sent"}})),
            rpc(Who::ada, "plumora_send_community_chat_message",
                communitySend("general", "six", "a1b2c3d4-0000-4000-8000-000000000007"),
                with({{"decision", "rate_limited"}, {"retry_after_seconds", 30}, {"message_id", nullptr}})),
            select(Who::maren, "chat_messages", {{"channel_id", "general"}}, rows(4)),
            select(Who::anon, "chat_messages", {}, rows(0)),
            insert(Who::maren, "chat_messages",
                   {{"channel_id", "general"}, {"author_id", marenId}, {"body", "x"}},
                   refused("42501", "permission denied for table chat_messages")),
        }};
}

ContractScenario filesScenario()
{
    const std::string ada = adaId;
    return {"stored files: each person's own folder, a guest only an attachment below guest/",
            {
                upload(Who::ada, "avatars/" + ada + "/avatar.png", true),
                upload(Who::maren, "avatars/" + ada + "/avatar-2.png", false),
                upload(Who::anon, "avatars/guest/avatar.png", false),
                upload(Who::anon, "feedback-attachments/guest/screen.png", true),
                upload(Who::anon, "feedback-attachments/" + ada + "/screen.png", false),
                upload(Who::ada, "feedback-attachments/" + ada + "/screen.png", true),
                upload(Who::ada, "feedback-attachments/guest/screen-2.png", false),
            }};
}

ContractScenario timeScenario()
{
    const Json gift = {{"friendship", "{friendship}"},
                       {"sender_companion_id", "pebble"},
                       {"sender_companion_name", "Pebble"}};
    const Json emoji = {{"friendship", "{friendship}"},
                        {"emoji_id", "wave"},
                        {"emoji_symbol", "\xF0\x9F\x91\x8B"},
                        {"cooldown_seconds", 5}};
    return {
        "what time ends: a request's life, a decline's hold, the cooldowns, the day's pets and a streak",
        plus(
            friends(),
            {
                rpc(Who::tess, "send_friend_request", {{"recipient", adaId}}, rows(1),
                    {{"lapsing", "/0/request_id"}}),
                rpc(Who::tess, "send_friend_request", {{"recipient", marenId}}, rows(1),
                    {{"declined", "/0/request_id"}}),
                rpc(Who::maren, "decline_friend_request", {{"request", "{declined}"}}, answer(nullptr)),
                rpc(Who::ada, "record_gift_sent", gift,
                    rows(1, {{"gift_recorded", true}, {"gift_streak", 1}})),
                rpc(Who::ada, "send_friend_emoji_delivery", emoji, rows(1, {{"emoji_recorded", true}})),
                rpc(Who::ada, "plumora_record_pet", {{"p_pet_count", 20}}, rows(1, {{"out_daily_pets", 10}})),
                later(1),
                rpc(Who::ada, "record_gift_sent", gift,
                    rows(1, {{"gift_recorded", true}, {"gift_streak", 2}, {"consumable_tier", "snack"}})),
                rpc(Who::ada, "send_friend_emoji_delivery", emoji, rows(1, {{"emoji_recorded", true}})),
                rpc(Who::ada, "plumora_record_pet", {{"p_pet_count", 3}},
                    rows(
                        1,
                        {{"out_total_pets", 13}, {"out_daily_pets", 3}, {"out_daily_limit_reached", false}})),
                rpc(Who::tess, "send_friend_request", {{"recipient", marenId}},
                    raised("senderBlocked: that user declined a request from this sender")),
                later(1),
                rpc(Who::ada, "record_gift_sent", gift,
                    rows(1,
                         {{"gift_recorded", true}, {"gift_streak", 3}, {"consumable_tier", "light_meal"}})),
                later(2),
                rpc(Who::ada, "record_gift_sent", gift,
                    rows(1, {{"gift_recorded", true}, {"gift_streak", 1}})),
                later(4),
                rpc(Who::tess, "send_friend_request", {{"recipient", marenId}},
                    rows(1, {{"state", "pending"}})),
                later(23),
                rpc(Who::ada, "accept_friend_request", {{"request", "{lapsing}"}},
                    raised("requestExpired: the friend request lapsed")),
                rpc(Who::ada, "list_friend_requests_enriched", {{"direction", "inbound"}}, rows(0)),
                rpc(Who::tess, "send_friend_request", {{"recipient", adaId}},
                    rows(1, {{"state", "pending"}})),
            })};
}

} // namespace

QString contractUserId(ContractWho who)
{
    switch (who) {
    case Who::ada:
        return QString::fromLatin1(adaId);
    case Who::maren:
        return QString::fromLatin1(marenId);
    case Who::tess:
        return QString::fromLatin1(tessId);
    case Who::anon:
    case Who::server:
        break;
    }
    return {};
}

Json contractClaims(ContractWho who)
{
    const char* name = who == Who::ada ? "Ada" : who == Who::maren ? "Maren" : "Tess";
    if (contractUserId(who).isEmpty())
        return {{"role", "anon"}};
    return {{"sub", contractUserId(who).toStdString()},
            {"role", "authenticated"},
            {"user_metadata", {{"display_name", name}}}};
}

const std::vector<ContractScenario>& backendContractScenarios()
{
    static const std::vector<ContractScenario> scenarios = {
        requestsScenario(), membershipScenario(), answersScenario(),   messagesScenario(), giftsScenario(),
        ownRowsScenario(),  accountScenario(),    communityScenario(), filesScenario(),    timeScenario()};
    return scenarios;
}

Json fillContractPlaceholders(const Json& value, const Json& captured)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (const auto& [name, kept] : captured.items()) {
            const std::string mark = "{" + name + "}";
            if (text == mark)
                return kept;
            const std::string keptText = kept.is_string() ? kept.get<std::string>() : kept.dump();
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), keptText);
        }
        return text;
    }
    if (value.is_object() || value.is_array()) {
        Json out = value;
        for (auto& member : out)
            member = fillContractPlaceholders(member, captured);
        return out;
    }
    return value;
}

std::string checkContractOutcome(const ContractExpect& expect, const ContractOutcome& outcome,
                                 const Json& captured)
{
    if (expect.code) {
        if (!outcome.code)
            return "allowed what should be refused with " + *expect.code;
        if (outcome.code->toStdString() != *expect.code || outcome.message.toStdString() != expect.message)
            return "refused as " + outcome.code->toStdString() + " \"" + outcome.message.toStdString() +
                   "\", not " + *expect.code + " \"" + expect.message + "\"";
        return {};
    }
    if (outcome.code)
        return "refused (" + outcome.code->toStdString() + " \"" + outcome.message.toStdString() +
               "\") what should be allowed";
    if (expect.answer && outcome.answer != fillContractPlaceholders(*expect.answer, captured))
        return "answered " + outcome.answer.dump() + ", not " +
               fillContractPlaceholders(*expect.answer, captured).dump();
    if (expect.rows && (!outcome.answer.is_array() || outcome.answer.size() != *expect.rows))
        return "answered " + outcome.answer.dump().substr(0, 400) + ", not " + std::to_string(*expect.rows) +
               " rows";
    const Json& first =
        outcome.answer.is_array() && !outcome.answer.empty() ? outcome.answer.front() : outcome.answer;
    for (const auto& [name, wanted] : expect.fields.items()) {
        const Json filled = fillContractPlaceholders(wanted, captured);
        const Json got = first.is_object() ? first.value(name, Json()) : Json();
        if (got != filled)
            return "answered " + name + " = " + got.dump() + ", not " + filled.dump();
    }
    return {};
}

std::string describeContractMismatch(const ContractStep& step, std::size_t index, const ContractOutcome&,
                                     const std::string& why)
{
    static const char* const whoNames[] = {"a signed-out caller", "Ada", "Maren", "Tess", "the server"};
    static const char* const actionNames[] = {"rpc", "select", "insert", "upsert", "join", "upload", "later"};
    return "step " + std::to_string(index + 1) + " (" + whoNames[int(step.who)] + ", " +
           actionNames[int(step.action)] + " " + step.target + " " + step.arguments.dump().substr(0, 200) +
           "): " + why;
}

} // namespace plumora::testing
