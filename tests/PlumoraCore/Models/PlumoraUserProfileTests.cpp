#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

TEST(PlumoraUserProfileProviders, AreNormalisedMergedAndDeduplicated)
{
    EXPECT_EQ(PlumoraUserProfile::normalizedProviderID(QStringLiteral("  Twitter \n")), QStringLiteral("x"));
    EXPECT_EQ(PlumoraUserProfile::normalizedProviderID(QStringLiteral("Google")), QStringLiteral("google"));
    EXPECT_EQ(PlumoraUserProfile::normalizedProviderID(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(PlumoraUserProfile::normalizedProviderID(std::nullopt), std::nullopt);

    PlumoraUserProfile profile;
    profile.setAuthProviders(QStringLiteral("twitter"), {QStringLiteral("x"), QStringLiteral("Discord"),
                                                         QStringLiteral("discord"), QStringLiteral(" ")});
    EXPECT_EQ(profile.authProviderID, QStringLiteral("x"));
    EXPECT_EQ(profile.linkedAuthProviderIDs,
              (std::vector<QString>{QStringLiteral("x"), QStringLiteral("discord")}));

    profile.setAuthProviders(std::nullopt, {QStringLiteral("email"), QStringLiteral("google")});
    EXPECT_EQ(profile.authProviderID, std::nullopt);
    EXPECT_EQ(profile.linkedAuthProviderIDs,
              (std::vector<QString>{QStringLiteral("email"), QStringLiteral("google")}));
}

struct InitialsCase
{
    const char* name;
    const char* displayName;
    std::optional<const char*> email;
    const char* expected;
};

class PlumoraUserProfileInitials : public ::testing::TestWithParam<InitialsCase>
{
};

TEST_P(PlumoraUserProfileInitials, ComeFromTheNameElseTheEmailElseP)
{
    PlumoraUserProfile profile;
    profile.displayName = QString::fromUtf8(GetParam().displayName);
    if (GetParam().email)
        profile.email = QString::fromUtf8(*GetParam().email);
    EXPECT_EQ(profile.initials(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlumoraUserProfileInitials,
    ::testing::Values(InitialsCase{"twoWordsWithHyphen", "mary-jane watson", {}, "MJ"},
                      InitialsCase{"oneWord", "Ada", {}, "A"},
                      InitialsCase{"blankNameUsesEmail", "   ", "zoe@example.com", "Z"},
                      InitialsCase{"onlySeparators", "_-_", {}, "_"},
                      InitialsCase{"nothingGivesP", " ", {}, "P"},
                      InitialsCase{"emailWithoutLocalPart", "", "@", "P"},
                      InitialsCase{"anEmojiIsKeptWhole", "👩‍💻 coder", {}, "👩‍💻C"},
                      InitialsCase{"aFlagIsKeptWhole", "🇳🇿", {}, "🇳🇿"},
                      InitialsCase{"anAccentWithItsLetter", "e\u0301lodie", {}, "E\u0301"},
                      InitialsCase{"aLetterOutsideTheBasicPlane", "𐐨ero", {}, "𐐀"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlumoraUserProfileGuest, IsProfileSignedOutWithNothingElse)
{
    const PlumoraUserProfile guest = PlumoraUserProfile::guest();
    EXPECT_EQ(guest.displayName, QStringLiteral("Profile"));
    EXPECT_EQ(guest.initials(), QStringLiteral("P"));
    EXPECT_FALSE(guest.isAuthenticated);
    EXPECT_FALSE(guest.id);
    EXPECT_TRUE(guest.linkedAuthProviderIDs.empty());
}

TEST(PlumoraUserProfileCopies, ChangeOnlyTheirFields)
{
    PlumoraUserProfile profile;
    profile.id = QStringLiteral("A");
    profile.setAuthProviders(QStringLiteral("google"), {QStringLiteral("email")});
    profile.plumoraUsername = QStringLiteral("ada");
    profile.plumoraDiscriminator = 7;
    profile.appAccessGateRepairRequired = true;

    PlumoraAppAccessGateRecord record;
    record.jurisdiction = QStringLiteral("DE");
    const PlumoraUserProfile gated = profile.withAppAccessGateRecord(record);
    EXPECT_EQ(gated.appAccessGateRecord, record);
    EXPECT_EQ(gated.withAppAccessGateRecord(std::nullopt), profile);

    const PlumoraUserProfile renamed = profile.withPlumoraIdentity(QStringLiteral("lovelace"), 1815);
    EXPECT_EQ(renamed.plumoraUsername, QStringLiteral("lovelace"));
    EXPECT_EQ(renamed.withPlumoraIdentity(QStringLiteral("ada"), 7), profile);

    PlumoraUserProfile unflagged = profile;
    unflagged.appAccessGateRepairRequired = false;
    EXPECT_NE(unflagged, profile);
}

} // namespace
} // namespace plumora
