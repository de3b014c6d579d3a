#include "AccountFlowFixture.h"
#include "PlumoraApp/Account/BackendAccountServices.h"
#include "PlumoraPlatformKit/SecretStore/BoundedSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/SecretFallbackFile.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/SmallTmpfs.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"

#include <QDBusConnection>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

constexpr auto adaEmail = "ada@example.com";
constexpr auto adaPassword = "correct horse";

// The account part over the real profile service and a client of the local backend, on real
// sockets, with the session's end connected as the production composition connects it.
class AccountOverLocalBackend : public AccountFlowTest
{
protected:
    AccountOverLocalBackend()
    {
        profileService = &adapter;
        rebuild();
        QObject::connect(&client->session(), &BackendSession::signedOut, account.get(),
                         &AccountModel::handleSessionEnded);
        backend.addUser(QString::fromLatin1(adaEmail), QString::fromLatin1(adaPassword));
    }

    static BackendConfiguration configurationOf(const TestBackend& server)
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{server.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        configuration.redirectUrl = QUrl(QStringLiteral("fablewisp://auth-callback"));
        return configuration;
    }

    // The sign-in page's form, submitted; returns once the request has finished.
    void submit(PlumoraProfileAuthMode mode, const QString& email, const QString& password,
                const QString& displayName = {})
    {
        sheet().setMode(mode);
        sheet().setEmailDraft(email);
        sheet().setPasswordDraft(password);
        sheet().setDisplayNameDraft(displayName);
        account->submitProfileAuthentication();
        ASSERT_TRUE(waitUntil([this] { return !sheet().pending(); }));
    }

    void signInAsAda()
    {
        submit(PlumoraProfileAuthMode::signIn, QString::fromLatin1(adaEmail),
               QString::fromLatin1(adaPassword));
        ASSERT_TRUE(waitUntil([this] { return access->userProfile().isAuthenticated; }))
            << sheetStatus().toStdString();
    }

    // What the browser does with a link: where the service sends it back to.
    QUrl browse(const QUrl& address)
    {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        return QUrl(QString::fromUtf8(reply->rawHeader("Location")));
    }

    // A second installation signs in to the same account and signs out everywhere, so this
    // one's refresh token is refused at its next use.
    void signOutEverywhereElse(const QString& email = QString::fromLatin1(adaEmail),
                               const QString& password = QString::fromLatin1(adaPassword))
    {
        VirtualClock otherClock;
        PlumoraSupabaseClientFactory other(configurationOf(backend), network, otherClock);
        const auto device = other.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
        waitForTaskResult(device->signInWithPassword(email, password));
        QCoro::waitFor(device->signOut(BackendSignOutScope::global));
    }

    // Any request of the signed-in user once the access token is due: it needs the refresh.
    void requestNeedingARefresh()
    {
        backend.expireAccessTokens();
        auto select = client->select(QStringLiteral("profiles"), {});
        try {
            waitForTaskResult(std::move(select));
        } catch (const std::exception&) {
        }
    }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    PlumoraSupabaseClientFactory factory{configurationOf(backend), network, clock};
    std::shared_ptr<BackendClient> client =
        factory.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
    SupabaseProfileService service{client, clock};
    BackendAccountProfileService adapter{service};
};

// --- What a failed request shows ---

struct FailureTextCase
{
    const char* name;
    PlumoraProfileAuthMode mode;
    const char* email;
    const char* password;
    bool dropConnection;
    const char* shown;
};

void PrintTo(const FailureTextCase& row, std::ostream* out)
{
    *out << row.name;
}

class AccountFailureText : public AccountOverLocalBackend,
                           public ::testing::WithParamInterface<FailureTextCase>
{
};

// The person reads the service's own words (or a sentence for a fault of ours), never the
// method, path, status and code of the request.
TEST_P(AccountFailureText, IsTheServicesDescription)
{
    const FailureTextCase& row = GetParam();
    // Qt sends a dropped request once more, so every attempt is dropped.
    if (row.dropConnection)
        backend.answerNextWith("POST", QStringLiteral("/auth/v1/token"), ScriptedReply::dropConnection(),
                               Repeat::always);
    submit(row.mode, QString::fromLatin1(row.email), QString::fromLatin1(row.password),
           QStringLiteral("Ada"));
    EXPECT_EQ(sheetStatus(), QString::fromUtf8(row.shown));
    EXPECT_FALSE(access->userProfile().isAuthenticated);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AccountFailureText,
    ::testing::Values(
        FailureTextCase{"wrongPassword", PlumoraProfileAuthMode::signIn, adaEmail, "wrong horse", false,
                        "Invalid login credentials"},
        FailureTextCase{"addressTaken", PlumoraProfileAuthMode::createAccount, adaEmail, "another horse",
                        false, "User already registered"},
        FailureTextCase{"passwordTooShort", PlumoraProfileAuthMode::createAccount, "bo@example.com", "12345",
                        false, "Password should be at least 6 characters."},
        FailureTextCase{"connectionDropped", PlumoraProfileAuthMode::signIn, adaEmail, adaPassword, true,
                        "Fablewisp couldn't reach the server. Check your connection and try again."}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The e-mail confirmation link ---

TEST_F(AccountOverLocalBackend, TheConfirmationLinkOfASignUpSignsIn)
{
    backend.setConfirmationRequired(true);
    submit(PlumoraProfileAuthMode::createAccount, QStringLiteral("grace@example.com"),
           QStringLiteral("grace-password"), QStringLiteral("Grace"));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Check your email to finish setup."));
    EXPECT_FALSE(access->userProfile().isAuthenticated);

    // The person opens the mail's link; the browser hands the program its callback.
    const QUrl callback = browse(backend.confirmationLink(QStringLiteral("grace@example.com")));
    ASSERT_EQ(callback.host(), QStringLiteral("auth-callback"));
    QCoro::waitFor(account->handleIncomingAuthCallback(callback));

    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_EQ(access->userProfile().email, QStringLiteral("grace@example.com"));
    EXPECT_EQ(appStatus(), QStringLiteral("Welcome, Grace"));
}

// --- The backend ends the session ---

TEST_F(AccountOverLocalBackend, ARefusedRefreshTakesTheProgramToTheGuestAndSigningInAgainWorks)
{
    signInAsAda();
    signOutEverywhereElse();

    requestNeedingARefresh();

    ASSERT_TRUE(waitUntil([this] { return !access->userProfile().isAuthenticated; }));
    EXPECT_FALSE(client->session().isSignedIn());
    EXPECT_EQ(access->appAccessState().kind(), PlumoraAppAccessState::Kind::guest);
    EXPECT_TRUE(onProfileCard()) << "the panel shows the sign-in page";
    EXPECT_EQ(sheetStatus(), QStringLiteral("Your sign-in has ended. Sign in again."));
    EXPECT_NE(sink.find(QStringLiteral("session_ended_by_backend")), nullptr);

    signInAsAda();
    EXPECT_TRUE(client->session().isSignedIn());
}

// What the person does next: opens the panel from the tray, finds the form asking them to sign
// in to the account that ended (not to make a new one), types the password and presses the
// filled button, whichever form signed them in before.
class SigningInAfterARefusedRefresh : public AccountOverLocalBackend,
                                      public ::testing::WithParamInterface<PlumoraProfileAuthMode>
{
};

TEST_P(SigningInAfterARefusedRefresh, StartsFromTheSignInFormOfThatAccount)
{
    if (GetParam() == PlumoraProfileAuthMode::createAccount)
        submit(GetParam(), QStringLiteral("grace@example.com"), QStringLiteral("grace-password"),
               QStringLiteral("Grace"));
    else
        submit(GetParam(), QString::fromLatin1(adaEmail), QString::fromLatin1(adaPassword));
    ASSERT_TRUE(waitUntil([this] { return access->userProfile().isAuthenticated; }))
        << sheetStatus().toStdString();
    const QString email = access->userProfile().email.value_or(QString());
    const QString password = GetParam() == PlumoraProfileAuthMode::createAccount
                                 ? QStringLiteral("grace-password")
                                 : QString::fromLatin1(adaPassword);
    signOutEverywhereElse(email, password);
    requestNeedingARefresh();
    ASSERT_TRUE(waitUntil([this] { return !access->userProfile().isAuthenticated; }));

    account->presentRegistrationGate(std::nullopt, false, false); // the tray opens the panel
    EXPECT_EQ(sheet().mode(), PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(sheet().emailDraft(), email);
    EXPECT_TRUE(sheet().passwordDraft().isEmpty());

    sheet().setPasswordDraft(password);
    account->submitProfileAuthentication();
    ASSERT_TRUE(waitUntil([this] { return access->userProfile().isAuthenticated; }))
        << sheetStatus().toStdString();
    EXPECT_EQ(access->userProfile().email, email);
    EXPECT_TRUE(client->session().isSignedIn());
}

INSTANTIATE_TEST_SUITE_P(SignedInBefore, SigningInAfterARefusedRefresh,
                         ::testing::Values(PlumoraProfileAuthMode::signIn,
                                           PlumoraProfileAuthMode::createAccount),
                         [](const auto& info) { return rawValue(info.param).toStdString(); });

TEST_F(AccountOverLocalBackend, TheUsersOwnSignOutRunsOnce)
{
    signInAsAda();
    account->signOutProfile();
    ASSERT_TRUE(waitUntil([this] { return !access->userProfile().isAuthenticated && !sheet().pending(); }));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Signed out."));
    EXPECT_EQ(sink.find(QStringLiteral("session_ended_by_backend")), nullptr);
}

// The signed-in session kept as the program keeps it on a desktop without a Secret Service: in
// the secrets file of `applicationSupport`, through the session's bounded store.
class SessionInTheSecretsFile
{
public:
    SessionInTheSecretsFile(const QString& applicationSupport, Clock& clock)
        : m_fallback(std::make_shared<SecretStoreFallback>(applicationSupport,
                                                           QDBusConnection(QStringLiteral("no bus")))),
          m_store(PlumoraSupabaseSessionStorage::keychainServiceName(), m_fallback),
          m_applicationSupport(applicationSupport), m_clock(clock)
    {
    }

    std::unique_ptr<BackendSessionStorage> storage()
    {
        return PlumoraSupabaseSessionStorage::make(
            PlumoraSupabaseSessionStorageMode::keychain, m_applicationSupport,
            std::make_unique<BoundedSecretStore>(
                BoundedSecretStore::Parts{.store = m_store,
                                          .serviceName = PlumoraSupabaseSessionStorage::keychainServiceName(),
                                          .fallback = m_fallback,
                                          .clock = m_clock}),
            m_clock);
    }
    // The file as the next launch reads it.
    QByteArray onDisk() const
    {
        return fileBytes(
            QDir(m_applicationSupport).filePath(QString::fromLatin1(SecretFallbackFile::fileName)));
    }

private:
    std::shared_ptr<SecretStoreFallback> m_fallback;
    DesktopSecretStore m_store;
    QString m_applicationSupport;
    Clock& m_clock;
};

// Log Out while the disk is full: the stored sign-in cannot be erased, so the person is told so
// and stays signed in, as the next launch finds them; with room again, Log Out goes through and
// the next launch starts signed out.
TEST_F(AccountOverLocalBackend, LoggingOutWhileTheStoredSignInCannotBeErasedSaysSoAndTheNextLaunchAgrees)
{
    PLUMORA_MOUNT_SMALL_TMPFS_OR_SKIP(disk, 256 * 1024);
    const QString support = disk->path() + QStringLiteral("/Fablewisp");
    SessionInTheSecretsFile kept(support, clock);
    factory.useSessionStorage(kept.storage());
    // The session lets go of the storage before the store under it goes.
    const auto detach = qScopeGuard([&] { factory.useSessionStorage(nullptr); });
    const auto nextLaunchSignsIn = [&] {
        SessionInTheSecretsFile relaunched(support, clock);
        PlumoraSupabaseClientFactory next(configurationOf(backend), network, clock);
        next.useSessionStorage(relaunched.storage());
        return waitForTaskResult(next.restoreSession());
    };
    signInAsAda();
    ASSERT_TRUE(waitUntil([&] { return kept.onDisk().contains("refresh_token"); }))
        << "the sign-in was not stored";

    disk->fill();
    account->signOutProfile();
    ASSERT_TRUE(waitUntil([this] { return !sheet().pending(); }));
    EXPECT_TRUE(access->userProfile().isAuthenticated);
    EXPECT_TRUE(client->session().isSignedIn());
    EXPECT_EQ(sheetStatus(),
              QStringLiteral("Couldn't log out: the sign-in saved on this computer could not be "
                             "erased. Free some disk space and try again."));
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1/logout")).empty())
        << "the session was revoked although it stays";
    EXPECT_TRUE(nextLaunchSignsIn()) << "the next launch does not find what the person was told";

    disk->release();
    account->signOutProfile();
    ASSERT_TRUE(waitUntil([this] { return !sheet().pending(); }));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Signed out."));
    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_FALSE(kept.onDisk().contains("refresh_token"));
    EXPECT_FALSE(nextLaunchSignsIn()) << "the next launch signs in after a Log Out";
}

// A session refused while the launch is still applying it: the late apply must not sign the
// program back in over the guest state.
TEST_F(AccountOverLocalBackend, ASessionRefusedDuringTheLaunchLoadStaysSignedOut)
{
    signInAsAda();
    // The next launch: nobody shown yet, the stored session in the client.
    rebuild();
    QObject::connect(&client->session(), &BackendSession::signedOut, account.get(),
                     &AccountModel::handleSessionEnded);
    signOutEverywhereElse();
    backend.expireAccessTokens();
    wallet.walletAnswer.delay = seconds(1);

    bool loaded = false;
    startTask(clock, nullptr, QStringLiteral("launch load"), [&](TaskContext) -> QCoro::Task<> {
        co_await account->loadCurrentProfile();
        loaded = true;
    });
    // The launch load waits on the wallet; meanwhile another part's request meets the refusal.
    requestNeedingARefresh();
    ASSERT_FALSE(client->session().isSignedIn());
    advanceSeconds(1);
    ASSERT_TRUE(waitUntil([&] { return loaded; }));

    EXPECT_FALSE(access->userProfile().isAuthenticated);
    EXPECT_EQ(access->appAccessState().kind(), PlumoraAppAccessState::Kind::guest);
}

// --- The providers the sign-in page offers ---

// The local backend named like a hosted project: the page starts with every provider, then
// dims the ones the backend's settings leave off, as it does against the built-in backend.
TEST_F(AccountOverLocalBackend, AProviderTheBackendDoesNotOfferIsDimmedOnceItHasAnswered)
{
    AccountSignInProviders& providers = *account->signInProviders();
    EXPECT_EQ(providers.offered(),
              (QStringList{QStringLiteral("discord"), QStringLiteral("google"), QStringLiteral("x")}));
    QSignalSpy changed(&providers, &AccountSignInProviders::offeredChanged);
    QCoro::waitFor(account->loadCurrentProfile());
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(providers.offered(), QStringList{});

    // Against the built-in backend the page never shows them live, before or after the answer.
    rebuild(false, AccountConfiguration{.localBackend = true});
    EXPECT_EQ(account->signInProviders()->offered(), QStringList{});
    const std::size_t asked = backend.server().requests().size();
    QCoro::waitFor(account->loadCurrentProfile());
    ASSERT_TRUE(waitUntil([&] { return backend.server().requests().size() > asked; }));
    EXPECT_EQ(account->signInProviders()->offered(), QStringList{});
}

// A hosted answer that offers Google keeps its button alone; a backend that does not answer
// leaves the page as it is.
TEST_F(AccountOverLocalBackend, AnOfferedProviderKeepsItsButtonAndASilentBackendChangesNothing)
{
    backend.answerNextWith(
        "GET", QStringLiteral("/auth/v1/settings"),
        ScriptedReply::json(Json::parse(R"({"external":{"google":true,"discord":false}})")));
    QSignalSpy changed(account->signInProviders(), &AccountSignInProviders::offeredChanged);
    QCoro::waitFor(account->loadCurrentProfile());
    ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(account->signInProviders()->offered(), QStringList{QStringLiteral("google")});

    rebuild();
    backend.answerNextWith("GET", QStringLiteral("/auth/v1/settings"), ScriptedReply::dropConnection(),
                           Repeat::always);
    const std::size_t asked = backend.server().requests().size();
    QCoro::waitFor(account->loadCurrentProfile());
    ASSERT_TRUE(waitUntil([&] { return backend.server().requests().size() > asked; }));
    EXPECT_EQ(account->signInProviders()->offered(),
              (QStringList{QStringLiteral("discord"), QStringLiteral("google"), QStringLiteral("x")}));
}

} // namespace
} // namespace plumora::testing
