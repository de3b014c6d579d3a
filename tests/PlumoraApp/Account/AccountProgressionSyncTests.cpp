#include "AccountFlowFixture.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The sync and the rewards as the account part drives them, writing into one log: each
// synchronize names the state user key of the profile shown at that moment, which the per-user
// state follows.
class RecordingProgressionSync final
{
public:
    RecordingProgressionSync(const AccessModel& access, std::vector<QString>& log)
        : m_access(access), m_log(log)
    {
    }
    void synchronizeV1ProgressionStateForCurrentProfile()
    {
        m_log.push_back("synchronize " + resolveV1StateUserKey(m_access.userProfile()).value_or("<guest>"));
    }
    void cancelV1ProgressionSyncTasks()
    {
        m_log.push_back(m_revokes && *m_revokes == 0 ? "cancel before the revoke" : "cancel");
    }
    // Marks the cancels that come before the backend is asked to revoke the session.
    void watchRevokes(const int& revokes) { m_revokes = &revokes; }

private:
    const AccessModel& m_access;
    std::vector<QString>& m_log;
    const int* m_revokes = nullptr;
};

class AccountProgressionSync : public AccountFlowTest
{
protected:
    AccountProgressionSync() { connectSteps(); }

    void connectSteps()
    {
        // As the sync's and the rewards' compositions connect them.
        sync = std::make_unique<RecordingProgressionSync>(*access, log);
        QObject::connect(account.get(), &AccountModel::progressionSyncRequested, account.get(),
                         [s = sync.get()] { s->synchronizeV1ProgressionStateForCurrentProfile(); });
        QObject::connect(account.get(), &AccountModel::progressionSyncCancelRequested, account.get(),
                         [s = sync.get()] { s->cancelV1ProgressionSyncTasks(); });
        QObject::connect(account.get(), &AccountModel::rewardGrantsDrainRequested, account.get(),
                         [this] { log.push_back("drain"); });
    }

    void signInWithEmail()
    {
        profile.signInAnswer.value = signedInProfile();
        account->setProfileAuthMode(PlumoraProfileAuthMode::signIn);
        sheet().setEmailDraft(QStringLiteral("ada@example.com"));
        sheet().setPasswordDraft(QStringLiteral("secret"));
        account->submitProfileAuthentication();
        clock.runDue();
    }

    void loadCurrentProfile()
    {
        startTask(clock, nullptr, QStringLiteral("load"),
                  [this](TaskContext) -> QCoro::Task<> { co_await account->loadCurrentProfile(); });
        clock.runDue();
    }

    const QString signedInSync = "synchronize " + *resolveV1StateUserKey(signedInProfile());
    std::vector<QString> log;
    std::unique_ptr<RecordingProgressionSync> sync;
};

TEST_F(AccountProgressionSync, ASignInSynchronizesItsAccountOnceBeforeTheGrantsAreDrained)
{
    signInWithEmail();
    ASSERT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_THAT(log, ElementsAre(signedInSync, "drain"));
}

TEST_F(AccountProgressionSync, ARestoredSignInSynchronizesItsAccount)
{
    profile.current = signedInProfile();
    loadCurrentProfile();
    ASSERT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_THAT(log, ElementsAre(signedInSync, "drain"));
}

TEST_F(AccountProgressionSync, AnAccountBlockedByTheGateCancelsAndIsNeverSynchronized)
{
    rebuild(true);
    connectSteps();
    PlumoraUserProfile blocked = signedInProfile();
    blocked.appAccessGateRecord = PlumoraAppAccessGateRecord{
        .allowedToUseApp = false, .jurisdiction = "GB", .evaluatedAt = clock.now()};
    profile.current = blocked;
    int friendsResets = 0;
    QObject::connect(&*account, &AccountModel::friendsStateResetRequested, [&] { ++friendsResets; });
    loadCurrentProfile();
    ASSERT_EQ(access->appAccessState().kind(), PlumoraAppAccessState::Kind::blocked);
    EXPECT_THAT(log, ElementsAre("cancel"));
    EXPECT_EQ(friendsResets, 1) << "its friends start over though the identity stays";
}

struct LeavingCase
{
    const char* what;
    std::function<void()> leave;
};

TEST_F(AccountProgressionSync, EveryWayOfEndingUpAsTheGuestCancelsTheSync)
{
    // clang-format off
    const LeavingCase cases[] = {
        {"signing out", [this] { account->signOutProfile(); clock.runDue(); }},
        {"the backend ending the session", [this] { account->handleSessionEnded(); clock.runDue(); }},
        {"nobody signed in at launch", [this] { loadCurrentProfile(); }},
    };
    // clang-format on
    for (const LeavingCase& row : cases) {
        SCOPED_TRACE(row.what);
        signInDirectly();
        log.clear();
        row.leave();
        EXPECT_FALSE(access->userProfile().isAuthenticated);
        EXPECT_THAT(log, Not(IsEmpty()));
        EXPECT_THAT(log, Each(QString("cancel")));
    }
}

// A push still waiting when the person clicks Log Out must not go out during the revoke and the
// companion's exit; what is asked for during those steps is cancelled too.
TEST_F(AccountProgressionSync, SigningOutCancelsBeforeTheRevokeAndAgainBeforeTheGuestIsShown)
{
    signInDirectly();
    log.clear();
    sync->watchRevokes(profile.signOutCalls);
    account->signOutProfile();
    clock.runDue();
    ASSERT_EQ(profile.signOutCalls, 1);
    EXPECT_THAT(log, ElementsAre("cancel before the revoke", "cancel"));
}

} // namespace
} // namespace plumora::testing
