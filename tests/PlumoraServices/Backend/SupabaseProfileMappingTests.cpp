#include "BackendTestSupport.h"

#include "PlumoraServices/Backend/SupabaseProfileMapping.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"

#include <QUrlQuery>

namespace plumora::testing {
namespace {

namespace Mapping = SupabaseProfileMapping;

// A user record as the auth service sends it; `extra` is merged over the defaults.
Json userRecord(const char* extra)
{
    Json user = Json::parse(R"({"id":"0a1b2c3d-0000-4000-8000-00000000abcd","email":"ada@example.com",
        "app_metadata":{},"user_metadata":{},"created_at":"2026-01-02T03:04:05.5Z"})");
    user.update(Json::parse(extra));
    return user;
}

class ProfileMapping : public BackendTest
{
protected:
    PlumoraUserProfile map(const char* extra, bool authenticated = true)
    {
        return configured.profile(userRecord(extra), authenticated);
    }

    SupabaseProfileService configured{makeClient(), clock};
};

struct NameCase
{
    const char* name;
    const char* user;
    const char* expected;
};

class ProfileDisplayName : public ProfileMapping, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(ProfileDisplayName, TakesTheFirstRuleThatGivesText)
{
    EXPECT_EQ(map(GetParam().user).displayName, QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDisplayName,
    ::testing::Values(NameCase{"blankDisplayNameFallsToFullName",
                               R"({"user_metadata":{"display_name":"  ","full_name":"  Ada Lovelace "}})",
                               "Ada Lovelace"},
                      NameCase{"numberIsNoName",
                               R"({"user_metadata":{"display_name":7,"nickname":"Countess"}})", "Countess"},
                      NameCase{"emailLocalPartCapitalised", R"({"email":"ADA@example.com"})", "Ada"},
                      NameCase{"capitalisedByCodePoint", R"({"email":"𐐨𐐨𐐨@example.com"})", "𐐀𐐨𐐨"},
                      NameCase{"aDigraphTakesItsTitleCase", R"({"email":"ǆemal@example.com"})", "ǅemal"},
                      NameCase{"identityNameWhenNoEmail",
                               R"({"email":null,"identities":[{"provider":"x","identity_data":{"name":" "}},
                     {"provider":"discord","identity_data":{"global_name":"Lady A"}}]})",
                               "Lady A"},
                      NameCase{"friendWhenNothing", R"({"email":""})", "Friend"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileMapping, TheIdIsUpperCaseAndTheCreationTimeKept)
{
    const PlumoraUserProfile profile = map("{}", false);
    EXPECT_EQ(profile.id, QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD"));
    EXPECT_FALSE(profile.isAuthenticated);
    EXPECT_EQ(profile.registeredAt, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 500), Qt::UTC));
    EXPECT_FALSE(profile.plumoraUsername) << "the public identity never comes from the record";
}

TEST_F(ProfileMapping, AWalletPlaceholderAddressIsHiddenAndMeansWeb3)
{
    const PlumoraUserProfile wallet = map(R"({"email":"0xabc@WALLET.Fablewisp.INVALID"})");
    EXPECT_FALSE(wallet.email);
    EXPECT_EQ(wallet.authProviderID, QStringLiteral("web3"));
    EXPECT_EQ(wallet.linkedAuthProviderIDs, std::vector<QString>{QStringLiteral("web3")});
}

TEST_F(ProfileMapping, ProvidersAreNormalisedPrimaryFirstEachOnce)
{
    const PlumoraUserProfile profile = map(R"({"app_metadata":{"provider":"Twitter "},
        "identities":[{"provider":"google"},{"provider":"twitter"}]})");
    EXPECT_EQ(profile.authProviderID, QStringLiteral("x"));
    EXPECT_EQ(profile.linkedAuthProviderIDs,
              (std::vector<QString>{QStringLiteral("x"), QStringLiteral("google"), QStringLiteral("email")}));

    const PlumoraUserProfile hinted = map(R"({"user_metadata":{"plumora_auth_provider_hint":"Discord"}})");
    EXPECT_EQ(hinted.authProviderID, QStringLiteral("discord"));
}

TEST_F(ProfileMapping, AStoredAvatarPathGivesTheVersionedPublicAddress)
{
    const PlumoraUserProfile profile =
        map(R"({"user_metadata":{"avatar_path":" ada/avatar.jpg ","avatar_version":"17",
                "avatar_url":"https://elsewhere.example/a.png"}})");
    ASSERT_TRUE(profile.avatarURL);
    EXPECT_EQ(profile.avatarURL->path(), QStringLiteral("/storage/v1/object/public/avatars/ada/avatar.jpg"));
    EXPECT_EQ(QUrlQuery(*profile.avatarURL).queryItemValue(QStringLiteral("v")), QStringLiteral("17"));
}

TEST_F(ProfileMapping, OnlySecureAvatarAddressesAreTaken)
{
    EXPECT_FALSE(map(R"({"user_metadata":{"avatar_url":"http://images.example/a.png"}})").avatarURL);
    EXPECT_FALSE(map(R"x({"user_metadata":{"picture":"javascript:alert(1)"}})x").avatarURL);
    EXPECT_EQ(map(R"({"user_metadata":{"picture":" https://images.example/a.png "}})").avatarURL,
              QUrl(QStringLiteral("https://images.example/a.png")));
    EXPECT_EQ(
        map(R"({"identities":[{"provider":"google","identity_data":{"avatar_url":"https://g.example/p"}}]})")
            .avatarURL,
        QUrl(QStringLiteral("https://g.example/p")));
}

TEST(ProfileMappingWithoutClient, IgnoresTheAvatarPath)
{
    VirtualClock clock;
    SupabaseProfileService unconfigured(nullptr, clock);
    const PlumoraUserProfile profile = unconfigured.profile(
        userRecord(R"({"user_metadata":{"avatar_path":"a/avatar.jpg","image":"https://i.example/a"}})"),
        true);
    EXPECT_EQ(profile.avatarURL, QUrl(QStringLiteral("https://i.example/a")));
}

TEST(AvatarVersion, ReplacesEveryVItemAndKeepsTheOthers)
{
    const QUrl url = Mapping::appendAvatarVersion(
        QStringLiteral("17"), QUrl(QStringLiteral("https://s.example/a.jpg?v=3&size=2&v=4")));
    EXPECT_EQ(url.query(), QStringLiteral("size=2&v=17"));
    const QUrl same(QStringLiteral("https://s.example/a.jpg?v=3"));
    EXPECT_EQ(Mapping::appendAvatarVersion(QString(), same), same);
    EXPECT_EQ(Mapping::appendAvatarVersion(std::nullopt, same), same);
}

PlumoraAppAccessGateRecord fullRecord()
{
    PlumoraAppAccessGateRecord record;
    record.allowedToUseApp = true;
    record.jurisdiction = QStringLiteral(" DE ");
    record.evaluatedAt = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    record.ageStatus = QStringLiteral(" ");
    record.sessionID = QStringLiteral("session-1");
    record.kuid = QString();
    return record;
}

TEST(AccessGateMetadata, RoundTripsExceptFractionsTrimmingAndBlanks)
{
    const Json written = Mapping::appAccessMetadata(fullRecord());
    EXPECT_EQ(written,
              Json::parse(R"({"plumora_app_access_allowed":true,"plumora_app_access_jurisdiction":" DE ",
        "plumora_app_access_evaluated_at":"2026-02-03T04:05:06Z","plumora_app_access_age_status":" ",
        "plumora_app_access_session_id":"session-1"})"));
    const auto read = Mapping::appAccessGateRecord(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (PlumoraAppAccessGateRecord{true, QStringLiteral("DE"),
                                                 QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC),
                                                 std::nullopt, QStringLiteral("session-1"), std::nullopt}));
    EXPECT_EQ(Mapping::appAccessMetadata(std::nullopt), Json::object());
}

struct RecordCase
{
    const char* name;
    const char* metadata;
    bool readable;
};

class AccessGateRecordReading : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(AccessGateRecordReading, NeedsEveryRequiredEntryInItsStrictForm)
{
    EXPECT_EQ(Mapping::appAccessGateRecord(Json::parse(GetParam().metadata)).has_value(),
              GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessGateRecordReading,
    ::testing::Values(
        RecordCase{"complete", R"({"plumora_app_access_allowed":false,"plumora_app_access_jurisdiction":"FR",
            "plumora_app_access_evaluated_at":"2026-02-03T04:05:06+01:00"})",
                   true},
        RecordCase{"allowedAsText",
                   R"({"plumora_app_access_allowed":"true","plumora_app_access_jurisdiction":"FR",
            "plumora_app_access_evaluated_at":"2026-02-03T04:05:06Z"})",
                   false},
        RecordCase{"fractionalSeconds",
                   R"({"plumora_app_access_allowed":true,"plumora_app_access_jurisdiction":"FR",
            "plumora_app_access_evaluated_at":"2026-02-03T04:05:06.250Z"})",
                   false},
        RecordCase{"blankJurisdiction",
                   R"({"plumora_app_access_allowed":true,"plumora_app_access_jurisdiction":" ",
            "plumora_app_access_evaluated_at":"2026-02-03T04:05:06Z"})",
                   false},
        RecordCase{"impossibleDate",
                   R"({"plumora_app_access_allowed":true,"plumora_app_access_jurisdiction":"FR",
            "plumora_app_access_evaluated_at":"2026-02-30T04:05:06Z"})",
                   false},
        RecordCase{"empty", "{}", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileMapping, TheRepairFlagMustBeAJsonBoolean)
{
    EXPECT_TRUE(
        map(R"({"user_metadata":{"plumora_app_access_repair_required":true}})").appAccessGateRepairRequired);
    EXPECT_FALSE(map(R"({"user_metadata":{"plumora_app_access_repair_required":"true"}})")
                     .appAccessGateRepairRequired);
}

} // namespace
} // namespace plumora::testing
