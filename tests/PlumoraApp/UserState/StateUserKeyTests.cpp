#include "PlumoraApp/UserState/StateUserKey.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct KeyCase
{
    const char* name;
    StateUserKeySource profile;
    std::optional<QString> key;
};

class StateUserKeyResolution : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(StateUserKeyResolution, PicksTheFirstPresentIdentity)
{
    EXPECT_EQ(resolveV1StateUserKey(GetParam().profile), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateUserKeyResolution,
    ::testing::Values(
        KeyCase{"guestHasNone", {false, "guest-id", "guest@example.org", "Guest"}, std::nullopt},
        KeyCase{"idWins", {true, "u-1", "ada@example.org", "Ada"}, QString("u-1")},
        KeyCase{"emailWithoutId", {true, std::nullopt, "Ada@Example.org", "Ada"}, QString("Ada@Example.org")},
        KeyCase{"displayNameKeepsCaseAndSpaces",
                {true, std::nullopt, std::nullopt, " Ada L "},
                QString(" Ada L ")},
        // An empty ID is still an ID: keys never shift between users who share an e-mail.
        KeyCase{"emptyIdIsUsedUnchanged", {true, QString(""), "ada@example.org", "Ada"}, QString("")}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProfileLike
{
    bool isAuthenticated = true;
    std::optional<QString> id;
    std::optional<QString> email = QStringLiteral("bo@example.org");
    QString displayName = QStringLiteral("Bo");
};

TEST(StateUserKey, ReadsAnyProfileRecordWithTheSameMembers)
{
    EXPECT_EQ(resolveV1StateUserKey(ProfileLike{}), QString("bo@example.org"));
    EXPECT_EQ(resolveV1StateUserKey(ProfileLike{.isAuthenticated = false}), std::nullopt);
}

TEST(StateUserKey, TheDefaultProgressionBucketStandsInForNoPack)
{
    EXPECT_EQ(activeProgressionCompanionID(std::nullopt), QString("__plumora_default_progression__"));
    EXPECT_EQ(activeProgressionCompanionID(QString("moss-wisp")), QString("moss-wisp"));
}

} // namespace
} // namespace plumora::testing
