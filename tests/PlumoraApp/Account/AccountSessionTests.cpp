#include "AccountFlowFixture.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class ApplyingAProfile : public AccountFlowTest
{
protected:
    bool apply(const PlumoraUserProfile& who, std::uint64_t generation)
    {
        std::optional<bool> applied;
        startTask(clock, nullptr, QStringLiteral("apply"),
                  [&, who, generation](TaskContext context) -> QCoro::Task<> {
                      applied = co_await account->applyAuthenticatedProfileState(context, who, generation,
                                                                                 true, true, true, false);
                  });
        clock.runDue();
        return applied.value_or(false);
    }
};

TEST_F(ApplyingAProfile, AStaleGenerationChangesNothing)
{
    const std::uint64_t stale = sheet().loadGeneration();
    sheet().incrementLoadGeneration();
    EXPECT_FALSE(apply(signedInProfile(), stale));
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_EQ(wallet.walletLoads, 0);
}

TEST_F(ApplyingAProfile, AMissingPublicIdentityIsAskedForOnce)
{
    PlumoraUserProfile fresh = signedInProfile();
    fresh.plumoraUsername.reset();
    fresh.plumoraDiscriminator.reset();
    EXPECT_TRUE(apply(fresh, sheet().incrementLoadGeneration()));
    EXPECT_EQ(profile.identityCalls, 1);
    EXPECT_EQ(access->userProfile().plumoraUsername, QStringLiteral("ada"));
    EXPECT_EQ(access->userProfile().plumoraDiscriminator, 7);
}

TEST_F(ApplyingAProfile, AFailedIdentityStillAppliesTheProfileAndWarns)
{
    PlumoraUserProfile fresh = signedInProfile();
    fresh.plumoraUsername.reset();
    profile.identityAnswer = {.error = std::make_exception_ptr(PlumoraError("identity service down"))};
    EXPECT_TRUE(apply(fresh, sheet().incrementLoadGeneration()));
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    const auto* warning = sink.find(QStringLiteral("ensure_plumora_identity_failed"));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->category, QStringLiteral("friends.identity"));
    EXPECT_EQ(warning->level, PlumoraDiagnosticsLogLevel::warning);
}

TEST_F(ApplyingAProfile, ABlockedAccountIsInstalledButLockedOut)
{
    rebuild(true);
    PlumoraUserProfile blocked = signedInProfile();
    blocked.appAccessGateRecord = PlumoraAppAccessGateRecord{
        .allowedToUseApp = false, .jurisdiction = "GB", .evaluatedAt = clock.now()};
    EXPECT_TRUE(apply(blocked, sheet().incrementLoadGeneration()));
    EXPECT_EQ(access->appAccessState().kind(), PlumoraAppAccessState::Kind::blocked);
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_FALSE(access->companionFeaturesUnlocked());
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp is unavailable for this account"));
    EXPECT_EQ(profile.identityCalls, 0);
}

TEST_F(ApplyingAProfile, ARepairedIdentityIsKeptOnlyForTheAccountThatAskedForIt)
{
    PlumoraUserProfile bare = signedInProfile();
    bare.plumoraUsername.reset();
    bare.plumoraDiscriminator.reset();
    signInDirectly(bare);
    profile.identityAnswer.delay = seconds(2);
    account->reconcilePlumoraIdentityIfMissing();
    PlumoraUserProfile other = bare;
    other.id = QStringLiteral("0A0A0A0A-8B86-D011-B42D-00CF4FC964FF");
    signInDirectly(other);
    advanceSeconds(2);
    EXPECT_FALSE(access->userProfile().plumoraUsername.has_value());

    account->reconcilePlumoraIdentityIfMissing();
    advanceSeconds(2);
    EXPECT_EQ(access->userProfile().plumoraUsername, QStringLiteral("ada"));
}

// A finished onboarding goes onto the account once; what comes back is kept only for the account
// that finished it, and a failure leaves a line in the journal.
TEST_F(ApplyingAProfile, AFinishedOnboardingIsRecordedOnTheAccountOnce)
{
    signInDirectly();
    PlumoraUserProfile stored = signedInProfile();
    stored.onboardingCompleted = true;
    profile.onboardingCompletionAnswer = {.value = stored};
    account->recordOnboardingCompletionOnAccount();
    clock.runDue();
    EXPECT_EQ(profile.onboardingCompletionCalls, 1);
    EXPECT_TRUE(access->userProfile().onboardingCompleted);
    account->recordOnboardingCompletionOnAccount();
    clock.runDue();
    EXPECT_EQ(profile.onboardingCompletionCalls, 1) << "the account already says so";

    PlumoraUserProfile other = signedInProfile();
    other.id = QStringLiteral("0A0A0A0A-8B86-D011-B42D-00CF4FC964FF");
    signInDirectly(other);
    profile.onboardingCompletionAnswer = {.delay = seconds(2), .value = stored};
    account->recordOnboardingCompletionOnAccount();
    PlumoraUserProfile third = other;
    third.id = QStringLiteral("0B0B0B0B-8B86-D011-B42D-00CF4FC964FF");
    signInDirectly(third);
    advanceSeconds(2);
    EXPECT_FALSE(access->userProfile().onboardingCompleted) << "another account took the answer";

    profile.onboardingCompletionAnswer = {.error = std::make_exception_ptr(PlumoraError("backend down"))};
    account->recordOnboardingCompletionOnAccount();
    clock.runDue();
    const auto* warning = sink.find(QStringLiteral("onboarding_completion_not_stored"));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->level, PlumoraDiagnosticsLogLevel::warning);
}

class SigningOut : public AccountFlowTest
{
};

TEST_F(SigningOut, AGuestHasNothingToSignOutOf)
{
    account->signOutProfile();
    EXPECT_EQ(profile.signOutCalls, 0);
    EXPECT_EQ(sheetStatus(), QStringLiteral("<none>"));
    EXPECT_FALSE(sheet().pending());
}

TEST_F(SigningOut, SigningOutReturnsToTheGuestWithEmptyFields)
{
    signInDirectly();
    access->setLinkedWeb3Wallet(PlumoraLinkedWallet{.walletAddress = QStringLiteral("0xabc")});
    sheet().setEmailDraft(QStringLiteral("ada@example.com"));
    sheet().setDisplayNameDraft(QStringLiteral("Ada"));
    const std::uint64_t before = sheet().loadGeneration();
    account->signOutProfile();
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_EQ(access->appAccessState().kind(), PlumoraAppAccessState::Kind::guest);
    EXPECT_FALSE(access->linkedWeb3Wallet().has_value());
    EXPECT_TRUE(sheet().emailDraft().isEmpty());
    EXPECT_TRUE(sheet().displayNameDraft().isEmpty());
    EXPECT_EQ(sheetStatus(), QStringLiteral("Signed out."));
    EXPECT_EQ(appStatus(), QStringLiteral("Signed out"));
    EXPECT_EQ(sheet().loadGeneration(), before + 1);
    EXPECT_TRUE(onProfileCard());
    EXPECT_NE(sink.find(QStringLiteral("signed_out")), nullptr);
    EXPECT_FALSE(sheet().pending());
}

TEST_F(SigningOut, AFailedGlobalRevokeStillSignsOutHereAndOnlyWarns)
{
    signInDirectly();
    profile.signOutError = std::make_exception_ptr(PlumoraError("POST /auth/v1/logout: network"));
    account->signOutProfile();
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_EQ(sheetStatus(), QStringLiteral("Signed out."));
    const auto* warning = sink.find(QStringLiteral("signout_rpc_failed"));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->level, PlumoraDiagnosticsLogLevel::warning);
}

TEST_F(SigningOut, AProfileLoadWaitingDuringSignOutIsDropped)
{
    signInDirectly();
    profile.displayNameAnswer = {.delay = seconds(3),
                                 .value =
                                     signedInProfile(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"),
                                                     QStringLiteral("Ada Lovelace"))};
    sheet().setDisplayNameDraft(QStringLiteral("Ada Lovelace"));
    account->updateProfileDisplayName();
    account->signOutProfile();
    advanceSeconds(3);
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_EQ(sheetStatus(), QStringLiteral("Signed out."));
}

class LaunchRestore : public AccountFlowTest
{
protected:
    void loadCurrentProfile()
    {
        startTask(clock, nullptr, QStringLiteral("load"),
                  [this](TaskContext) -> QCoro::Task<> { co_await account->loadCurrentProfile(); });
        clock.runDue();
    }
};

TEST_F(LaunchRestore, TheStoredSessionShowsBeforeAnythingIsAwaited)
{
    profile.persisted = signedInProfile();
    account->hydratePersistedSessionForOptimisticLaunch();
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(access->appAccessState().kind(), PlumoraAppAccessState::Kind::disabled);
    EXPECT_NE(sink.find(QStringLiteral("optimistic_local_session_start")), nullptr);
}

struct HiddenAtLaunchCase
{
    const char* name;
    bool gateEnabled;
    bool repairRequired;
    std::optional<bool> recordAllows;
    bool automation;
};

class StoredSessionsNotShownAtLaunch : public LaunchRestore,
                                       public ::testing::WithParamInterface<HiddenAtLaunchCase>
{
};

TEST_P(StoredSessionsNotShownAtLaunch, WaitForTheFullLoad)
{
    const auto& row = GetParam();
    QProcessEnvironment environment;
    if (row.automation)
        environment.insert(QStringLiteral("PLUMORA_AUTOMATION_OVERLAY_SCENARIO"), QStringLiteral("1"));
    rebuild(row.gateEnabled, {}, environment);
    PlumoraUserProfile stored = signedInProfile();
    stored.appAccessGateRepairRequired = row.repairRequired;
    if (row.recordAllows)
        stored.appAccessGateRecord = PlumoraAppAccessGateRecord{
            .allowedToUseApp = *row.recordAllows, .jurisdiction = "US", .evaluatedAt = clock.now()};
    profile.persisted = stored;
    account->hydratePersistedSessionForOptimisticLaunch();
    EXPECT_FALSE(access->userProfile().isAuthenticated);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSessionsNotShownAtLaunch,
    ::testing::Values(HiddenAtLaunchCase{"automationScenario", false, false, std::nullopt, true},
                      HiddenAtLaunchCase{"gateRepairRequired", false, true, std::nullopt, false},
                      HiddenAtLaunchCase{"gateRefusedUse", true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchRestore, AFailedLoadKeepsTheOptimisticProfileAndShowsWhy)
{
    profile.persisted = signedInProfile();
    account->hydratePersistedSessionForOptimisticLaunch();
    profile.currentProfileError = std::make_exception_ptr(PlumoraError("Supabase is not configured."));
    loadCurrentProfile();
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(sheetStatus(), QStringLiteral("Supabase is not configured."));
}

TEST_F(LaunchRestore, NobodySignedInLeavesTheGuestOnTheProfilePage)
{
    access->setLinkedWeb3Wallet(PlumoraLinkedWallet{.walletAddress = QStringLiteral("0xabc")});
    loadCurrentProfile();
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_FALSE(access->linkedWeb3Wallet().has_value());
    EXPECT_TRUE(onProfileCard());
}

TEST_F(LaunchRestore, AStoredAccountIsAppliedInFull)
{
    profile.current = signedInProfile();
    loadCurrentProfile();
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(wallet.walletLoads, 1);
    EXPECT_EQ(sink.find(QStringLiteral("signed_in")), nullptr);
}

} // namespace
} // namespace plumora::testing
