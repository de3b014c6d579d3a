#include "PlumoraServices/Backend/RealtimePresence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora::testing {
namespace {

// The refs of `presences`, sorted, so a case reads as the set it is.
std::vector<std::string> refsOf(const std::vector<RealtimePresence>& presences)
{
    std::vector<std::string> refs;
    for (const RealtimePresence& presence : presences)
        refs.push_back(presence.ref.toStdString());
    std::sort(refs.begin(), refs.end());
    return refs;
}

Json meta(const char* ref, const char* user)
{
    return Json{{"phx_ref", ref}, {"user_id", user}};
}

Json entries(std::initializer_list<std::pair<const char*, Json>> byKey)
{
    Json entries = Json::object();
    for (const auto& [key, metas] : byKey)
        entries[key] = Json{{"metas", metas}};
    return entries;
}

struct PresenceCase
{
    const char* name;
    Json before; // the state synced first
    bool isDiff;
    Json message;
    std::vector<std::string> joins;
    std::vector<std::string> leaves;
    std::vector<std::string> after;
};

class PresenceChanges : public ::testing::TestWithParam<PresenceCase>
{
};

TEST_P(PresenceChanges, AnswerWhatCameAndWhatWent)
{
    const PresenceCase& row = GetParam();
    RealtimePresenceState state;
    state.sync(row.before);
    const RealtimePresenceChange change = row.isDiff ? state.applyDiff(row.message) : state.sync(row.message);
    EXPECT_EQ(refsOf(change.joins), row.joins);
    EXPECT_EQ(refsOf(change.leaves), row.leaves);
    EXPECT_EQ(refsOf(state.presences()), row.after);
}

const Json two = entries({{"k1", Json::array({meta("1", "ada")})}, {"k2", Json::array({meta("2", "bea")})}});

INSTANTIATE_TEST_SUITE_P(
    Realtime, PresenceChanges,
    ::testing::Values(
        PresenceCase{"FirstStateJoinsEveryone", Json::object(), false, two, {"1", "2"}, {}, {"1", "2"}},
        PresenceCase{
            "ResyncAfterRejoinLeavesTheGoneAndJoinsTheNew",
            two,
            false,
            entries({{"k2", Json::array({meta("2", "bea")})}, {"k3", Json::array({meta("3", "cy")})}}),
            {"3"},
            {"1"},
            {"2", "3"}},
        PresenceCase{"TwoDevicesUnderOneKeyAreTwoPresences",
                     Json::object(),
                     true,
                     Json{{"joins", entries({{"k", Json::array({meta("1", "bea"), meta("2", "bea")})}})},
                          {"leaves", Json::object()}},
                     {"1", "2"},
                     {},
                     {"1", "2"}},
        PresenceCase{"ATrackUpdateLeavesTheOldRefAndJoinsTheNew",
                     two,
                     true,
                     Json{{"joins", entries({{"k1", Json::array({meta("9", "ada")})}})},
                          {"leaves", entries({{"k1", Json::array({meta("1", "ada")})}})}},
                     {"9"},
                     {"1"},
                     {"2", "9"}},
        PresenceCase{
            "ALeaveNeverHeldIsNoChange",
            two,
            true,
            Json{{"joins", Json::object()}, {"leaves", entries({{"k1", Json::array({meta("7", "x")})}})}},
            {},
            {},
            {"1", "2"}},
        PresenceCase{"AJoinAlreadyHeldIsNoChange",
                     two,
                     true,
                     Json{{"joins", entries({{"k1", Json::array({meta("1", "ada")})}})}},
                     {},
                     {},
                     {"1", "2"}},
        PresenceCase{"MetasWithoutARefAndEntriesOfTheWrongShapeAreSkipped",
                     Json::object(),
                     false,
                     Json{{"a", Json{{"metas", Json::array({Json{{"user_id", "x"}}, Json{{"phx_ref", 5}}, 3,
                                                            meta("4", "ok")})}}},
                          {"b", "not an entry"},
                          {"c", Json{{"metas", "not a list"}}}},
                     {"4"},
                     {},
                     {"4"}},
        PresenceCase{"ADiffThatIsNotAnObjectIsNoChange", two, true, Json::array({1, 2}), {}, {}, {"1", "2"}},
        PresenceCase{"AStateThatIsNotAnObjectLeavesEveryone", two, false, Json("junk"), {}, {"1", "2"}, {}}),
    [](const ::testing::TestParamInfo<PresenceCase>& info) { return std::string(info.param.name); });

TEST(RealtimePresence, AJoinCarriesTheTrackedStateWithoutTheServicesRefs)
{
    RealtimePresenceState state;
    Json tracked = meta("5", "ada");
    tracked["phx_ref_prev"] = "4";
    const RealtimePresenceChange change = state.sync(entries({{"k", Json::array({tracked})}}));
    ASSERT_EQ(change.joins.size(), 1u);
    EXPECT_EQ(change.joins[0].state, (Json{{"user_id", "ada"}}));
}

} // namespace
} // namespace plumora::testing
