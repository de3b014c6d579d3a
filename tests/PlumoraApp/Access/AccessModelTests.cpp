#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraAppSupport/JsonRecord.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Kind = PlumoraAppAccessState::Kind;

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

PlumoraAppAccessGateRecord gateRecord(bool allowed, std::optional<QString> ageStatus = std::nullopt)
{
    return {.allowedToUseApp = allowed,
            .jurisdiction = QStringLiteral("US-CA"),
            .evaluatedAt = kNow,
            .ageStatus = std::move(ageStatus)};
}

PlumoraUserProfile signedIn(std::optional<PlumoraAppAccessGateRecord> record = std::nullopt)
{
    return {.id = QStringLiteral("user-1"),
            .email = QStringLiteral("ada@example.com"),
            .displayName = QStringLiteral("Ada"),
            .isAuthenticated = true,
            .appAccessGateRecord = std::move(record)};
}

struct ResolveCase
{
    const char* name;
    PlumoraUserProfile profile;
    bool gateEnabled;
    PlumoraAppAccessState expected;
    bool unlocked;
};

class AccessStateResolution : public ::testing::TestWithParam<ResolveCase>
{
};

TEST_P(AccessStateResolution, DerivesTheVerdictAndTheUnlockFromTheProfile)
{
    const auto& row = GetParam();
    EXPECT_EQ(AccessModel::resolveAppAccessState(row.profile, row.gateEnabled), row.expected);

    const AccessModel access(row.profile, row.gateEnabled, kNow);
    EXPECT_EQ(access.appAccessState(), row.expected);
    EXPECT_EQ(access.companionFeaturesUnlocked(), row.unlocked);
}

PlumoraUserProfile guestCarrying(PlumoraAppAccessGateRecord record)
{
    auto profile = PlumoraUserProfile::guest();
    profile.appAccessGateRecord = std::move(record);
    return profile;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessStateResolution,
    ::testing::Values(
        ResolveCase{"guestIsGuestWhateverItsRecordSays", guestCarrying(gateRecord(true)), true,
                    PlumoraAppAccessState::guest(), false},
        ResolveCase{"gateSwitchedOffIsDisabledAndUnlocks", signedIn(gateRecord(false)), false,
                    PlumoraAppAccessState::disabled(), true},
        ResolveCase{"noRecordIsAllowedWithoutOne", signedIn(), true, PlumoraAppAccessState::allowed(), true},
        ResolveCase{"allowingRecordIsCarried", signedIn(gateRecord(true)), true,
                    PlumoraAppAccessState::allowed(gateRecord(true)), true},
        ResolveCase{"refusingRecordBlocks", signedIn(gateRecord(false, QStringLiteral("PROHIBITED"))), true,
                    PlumoraAppAccessState::blocked(gateRecord(false, QStringLiteral("PROHIBITED"))), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionFeaturesUnlocked, IsToldOnlyWhenTheAnswerChanges)
{
    AccessModel access(PlumoraUserProfile::guest(), true, kNow);
    QSignalSpy unlocked(&access, &AccessModel::companionFeaturesUnlockedChanged);
    QSignalSpy profile(&access, &AccessModel::userProfileChanged);

    // Signed in while the verdict still says guest: nothing unlocks yet.
    access.setUserProfile(signedIn());
    EXPECT_FALSE(access.companionFeaturesUnlocked());
    EXPECT_EQ(unlocked.count(), 0);
    EXPECT_EQ(profile.count(), 1);

    access.setAppAccessState(PlumoraAppAccessState::allowed());
    EXPECT_TRUE(access.companionFeaturesUnlocked());
    EXPECT_EQ(unlocked.count(), 1);

    // allowed to disabled keeps the answer; the same profile again publishes nothing.
    access.setAppAccessState(PlumoraAppAccessState::disabled());
    access.setUserProfile(signedIn());
    EXPECT_EQ(unlocked.count(), 1);
    EXPECT_EQ(profile.count(), 1);

    access.setAppAccessState(PlumoraAppAccessState::blocked(gateRecord(false)));
    EXPECT_FALSE(access.companionFeaturesUnlocked());
    EXPECT_EQ(unlocked.count(), 2);
}

TEST(CompanionFeaturesUnlocked, TheBootstrapAsksTheSameAnswer)
{
    AccessModel access(signedIn(), false, kNow);
    const BootstrapCompanionAccess& port = access;
    EXPECT_TRUE(port.companionFeaturesUnlocked());
    access.setUserProfile(PlumoraUserProfile::guest());
    EXPECT_FALSE(port.companionFeaturesUnlocked());
}

class FakeDrafts final : public ProfileAuthDrafts
{
public:
    QString displayNameDraft() const override { return displayName; }
    QString emailDraft() const override { return email; }
    QString passwordDraft() const override { return password; }
    void setDisplayNameDraft(const QString& draft) override { displayName = draft; }
    void setEmailDraft(const QString& draft) override { email = draft; }
    void setPasswordDraft(const QString& draft) override { password = draft; }
    void setProfileAuthMode(PlumoraProfileAuthMode newMode) override { mode = newMode; }

    QString displayName, email, password;
    PlumoraProfileAuthMode mode = PlumoraProfileAuthMode::signIn;
};

// The menu's side of the profile editor: how often each of its requests arrived.
struct FakeMenuRouting
{
    int settingsShown = 0;
    int homeChecks = 0;
};

// Wired as the account and the menu compositions wire the sheet's owner and the menu.
class ProfileEditor : public ::testing::Test
{
protected:
    void wire(AccessModel& access)
    {
        QObject::connect(
            &access, &AccessModel::profileDraftsPrimed, &receiver,
            [this](const QString& name, const QString& email) { drafts.primeDrafts(name, email); });
        QObject::connect(&access, &AccessModel::guestAuthModePreferred, &receiver,
                         [this](PlumoraProfileAuthMode mode) { drafts.preferGuestAuthMode(mode); });
        QObject::connect(&access, &AccessModel::settingsTabRequested, &receiver,
                         [this] { ++routing.settingsShown; });
        QObject::connect(&access, &AccessModel::activeMenuTabMayBeHidden, &receiver,
                         [this] { ++routing.homeChecks; });
    }
    FakeDrafts drafts;
    FakeMenuRouting routing;
    QObject receiver;
};

TEST_F(ProfileEditor, GuestWithEmptyDraftsGetsThePreferredForm)
{
    AccessModel access(PlumoraUserProfile::guest(), true, kNow);
    wire(access);
    access.presentProfileEditor(PlumoraProfileAuthMode::createAccount);
    EXPECT_EQ(drafts.mode, PlumoraProfileAuthMode::createAccount);
    EXPECT_EQ(routing.settingsShown, 1);
}

TEST_F(ProfileEditor, GuestWhoHasTypedKeepsTheFormAndTheText)
{
    AccessModel access(PlumoraUserProfile::guest(), true, kNow);
    wire(access);
    drafts.email = QStringLiteral("typed@example.com");
    access.presentProfileEditor(PlumoraProfileAuthMode::createAccount);
    EXPECT_EQ(drafts.mode, PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(drafts.email, QStringLiteral("typed@example.com"));
    EXPECT_EQ(routing.settingsShown, 1);
}

TEST_F(ProfileEditor, SignedInUserGetsDraftsFromTheProfileAndNoModeChange)
{
    AccessModel access(signedIn(), true, kNow);
    wire(access);
    drafts.password = QStringLiteral("secret");
    drafts.displayName = QStringLiteral("old name");
    access.presentProfileEditor(PlumoraProfileAuthMode::createAccount);
    EXPECT_EQ(drafts.displayName, QStringLiteral("Ada"));
    EXPECT_EQ(drafts.email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(drafts.password, QString());
    EXPECT_EQ(drafts.mode, PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(routing.settingsShown, 1);
}

TEST_F(ProfileEditor, SignedInButBlockedUserWithNoEmailGetsAnEmptyEmailDraft)
{
    auto profile = signedIn(gateRecord(false));
    profile.email.reset();
    AccessModel access(profile, true, kNow);
    wire(access);
    drafts.email = QStringLiteral("stale@example.com");
    // Locked, but the drafts were just filled from the profile, so the mode stays.
    access.presentProfileEditor(PlumoraProfileAuthMode::createAccount);
    EXPECT_EQ(drafts.email, QString());
    EXPECT_EQ(drafts.mode, PlumoraProfileAuthMode::signIn);
}

TEST_F(ProfileEditor, HomeFallbackGoesToTheMenuRouting)
{
    AccessModel access(PlumoraUserProfile::guest(), true, kNow);
    access.showHomeIfActiveMenuTabHidden(); // unwired: skipped
    wire(access);
    access.showHomeIfActiveMenuTabHidden();
    EXPECT_EQ(routing.homeChecks, 1);
}

TEST(AccessOnboardingForm, StartsOnTheLocaleCountryAndTheMomentOfConstruction)
{
    const AccessModel german(PlumoraUserProfile::guest(), true, kNow,
                             QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.appAccessOnboardingCountryCode(), QStringLiteral("DE"));
    EXPECT_EQ(german.appAccessOnboardingDateOfBirth(), kNow);
    EXPECT_EQ(german.appAccessOnboardingAge(), 0);
    EXPECT_EQ(german.appAccessOnboardingSubdivisionCode(), QString());

    const AccessModel anywhere(PlumoraUserProfile::guest(), true, kNow, QLocale::c());
    EXPECT_EQ(anywhere.appAccessOnboardingCountryCode(), QString());
}

TEST(AccessOnboardingForm, AnEqualValueNotifiesNobody)
{
    AccessModel access(PlumoraUserProfile::guest(), true, kNow, QLocale::c());
    QSignalSpy status(&access, &AccessModel::appAccessOnboardingStatusMessageChanged);
    access.setAppAccessOnboardingStatusMessage(QStringLiteral("Choose your region to continue."));
    access.setAppAccessOnboardingStatusMessage(QStringLiteral("Choose your region to continue."));
    access.setAppAccessOnboardingStatusMessage(std::nullopt);
    EXPECT_EQ(status.count(), 2);
}

TEST(AccessGateRecord, ReadsTheGateWireKeys)
{
    const auto decoded = record::decode<PlumoraAppAccessGateRecord>(parseJson(std::string_view(
        R"({"allowedToUseApp": false, "jurisdiction": "GB", "evaluatedAt": "2026-03-01T10:00:00Z",
            "ageStatus": "CHALLENGE", "sessionId": "s-1"})")));
    EXPECT_FALSE(decoded.allowedToUseApp);
    EXPECT_EQ(decoded.jurisdiction, QStringLiteral("GB"));
    EXPECT_EQ(decoded.sessionID, std::optional<QString>(QStringLiteral("s-1")));
    EXPECT_EQ(decoded.kuid, std::nullopt);
    EXPECT_EQ(record::decode<PlumoraAppAccessGateRecord>(record::encode(decoded)), decoded);
}

} // namespace
} // namespace plumora::testing
