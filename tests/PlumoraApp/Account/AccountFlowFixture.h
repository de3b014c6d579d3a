#pragma once

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/FakeAccessGateService.h"
#include "PlumoraApp/Account/AccountChatStepsRelay.h"
#include "PlumoraApp/Account/AccountCompanionPickerRelay.h"
#include "PlumoraApp/Account/AccountCompanionStepsRelay.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountOnboardingStepsRelay.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/WebAuth/SimWebAuthSession.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/VirtualClockTest.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {

// One scripted backend answer: after `delay` on the test's clock, the value or the error.
template <typename T> struct ScriptedAnswer
{
    Duration delay{};
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T> QCoro::Task<T> answer(TaskContext context, ScriptedAnswer<T> scripted)
{
    if (scripted.delay > Duration::zero())
        co_await context.sleep(scripted.delay);
    if (scripted.error)
        std::rethrow_exception(scripted.error);
    co_return T(*scripted.value);
}

// The profile service as the account part sees it, answering what each test scripts.
class FakeProfileService final : public AccountProfileService
{
public:
    std::optional<PlumoraUserProfile> locallyPersistedProfile() const override { return persisted; }
    std::optional<PlumoraUserProfile> currentProfile() const override
    {
        if (currentProfileError)
            std::rethrow_exception(currentProfileError);
        return current;
    }
    QCoro::Task<PlumoraUserProfile> signIn(TaskContext context, QString email, QString password) override
    {
        ++signInCalls;
        lastEmail = email;
        lastPassword = password;
        return answer(context, signInAnswer);
    }
    QCoro::Task<AccountSignUpResult> signUp(TaskContext context, QString email, QString, QString displayName,
                                            std::optional<PlumoraAppAccessGateRecord> record) override
    {
        ++signUpCalls;
        lastSignUpGateRecord = record;
        lastEmail = email;
        lastDisplayName = displayName;
        return answer(context, signUpAnswer);
    }
    QCoro::Task<std::vector<PlumoraProfileOAuthProvider>> offeredOAuthProviders(TaskContext) override
    {
        co_return offeredProviders;
    }
    QUrl oauthSignInURL(PlumoraProfileOAuthProvider provider) override
    {
        if (oauthURLError)
            std::rethrow_exception(oauthURLError);
        return QUrl(QStringLiteral("https://backend.test/auth/v1/authorize?provider=") + rawValue(provider));
    }
    QString beginCodeExchange() override { return QStringLiteral("challenge-1"); }
    QCoro::Task<PlumoraUserProfile> handleCallback(TaskContext context, QUrl url) override
    {
        callbacks.push_back(url);
        return answer(context, callbackAnswer);
    }
    QCoro::Task<> signOut(TaskContext, BackendSessionErasure) override
    {
        ++signOutCalls;
        if (signOutError)
            std::rethrow_exception(signOutError);
        co_return;
    }
    QCoro::Task<AccountPublicIdentity> ensurePlumoraIdentity(TaskContext context) override
    {
        ++identityCalls;
        return answer(context, identityAnswer);
    }
    QCoro::Task<PlumoraUserProfile> uploadAvatar(TaskContext context, QByteArray jpeg) override
    {
        uploadedAvatars.push_back(jpeg);
        return answer(context, avatarAnswer);
    }
    QCoro::Task<PlumoraUserProfile> updateDisplayName(TaskContext context, QString name) override
    {
        displayNameUpdates.push_back(name);
        return answer(context, displayNameAnswer);
    }
    QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext context,
                                                              PlumoraAppAccessGateRecord record) override
    {
        savedGateRecords.push_back(record);
        return answer(context, gateRecordAnswer);
    }
    QCoro::Task<PlumoraUserProfile> recordOnboardingCompleted(TaskContext context) override
    {
        ++onboardingCompletionCalls;
        return answer(context, onboardingCompletionAnswer);
    }

    std::optional<PlumoraUserProfile> persisted;
    std::optional<PlumoraUserProfile> current;
    std::exception_ptr currentProfileError;
    std::exception_ptr oauthURLError;
    std::vector<PlumoraProfileOAuthProvider> offeredProviders{PlumoraProfileOAuthProvider::discord,
                                                              PlumoraProfileOAuthProvider::google,
                                                              PlumoraProfileOAuthProvider::x};
    std::exception_ptr signOutError;
    ScriptedAnswer<PlumoraUserProfile> signInAnswer;
    ScriptedAnswer<AccountSignUpResult> signUpAnswer;
    ScriptedAnswer<PlumoraUserProfile> callbackAnswer;
    ScriptedAnswer<AccountPublicIdentity> identityAnswer{.value =
                                                             AccountPublicIdentity{QStringLiteral("ada"), 7}};
    ScriptedAnswer<PlumoraUserProfile> avatarAnswer;
    ScriptedAnswer<PlumoraUserProfile> displayNameAnswer;
    ScriptedAnswer<PlumoraUserProfile> gateRecordAnswer;
    ScriptedAnswer<PlumoraUserProfile> onboardingCompletionAnswer;
    std::vector<PlumoraAppAccessGateRecord> savedGateRecords;

    int signInCalls = 0;
    int signUpCalls = 0;
    int signOutCalls = 0;
    int identityCalls = 0;
    int onboardingCompletionCalls = 0;
    QString lastEmail;
    QString lastPassword;
    QString lastDisplayName;
    std::optional<PlumoraAppAccessGateRecord> lastSignUpGateRecord;
    std::vector<QUrl> callbacks;
    std::vector<QByteArray> uploadedAvatars;
    std::vector<QString> displayNameUpdates;
};

class FakeWalletLinkService final : public AccountWalletLinkService
{
public:
    QCoro::Task<std::optional<PlumoraLinkedWallet>> currentThirdwebWallet(TaskContext context) override
    {
        ++walletLoads;
        return answer(context, walletAnswer);
    }
    QCoro::Task<PlumoraWeb3LinkRequestResolution> thirdwebLinkRequestStatus(TaskContext context,
                                                                            QUuid requestID) override
    {
        statusPolls.push_back({requestID, context.clock().monotonicNow()});
        ScriptedAnswer<PlumoraWeb3LinkRequestResolution> next =
            statusAnswers.empty() ? lastStatusAnswer : statusAnswers.front();
        if (!statusAnswers.empty())
            statusAnswers.erase(statusAnswers.begin());
        return answer(context, next);
    }
    bool isQuietWalletLoadFailure(std::exception_ptr error) const override { return error == quietFailure; }

    ScriptedAnswer<std::optional<PlumoraLinkedWallet>> walletAnswer{.value =
                                                                        std::optional<PlumoraLinkedWallet>()};
    std::vector<ScriptedAnswer<PlumoraWeb3LinkRequestResolution>> statusAnswers;
    ScriptedAnswer<PlumoraWeb3LinkRequestResolution> lastStatusAnswer;
    std::exception_ptr quietFailure;
    int walletLoads = 0;
    struct Poll
    {
        QUuid requestID;
        Duration at;
    };
    std::vector<Poll> statusPolls;
};

// Every event the journal hands on, in order.
class RecordingSink final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
        DiagnosticsMetadata metadata;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({level, category, message, metadata.value_or(DiagnosticsMetadata())});
    }
    std::vector<QString> messages() const
    {
        std::vector<QString> all;
        for (const Event& event : events)
            all.push_back(event.message);
        return all;
    }
    const Event* find(const QString& message) const
    {
        for (const Event& event : events)
            if (event.message == message)
                return &event;
        return nullptr;
    }
    std::vector<Event> events;
};

inline PlumoraUserProfile
signedInProfile(const QString& id = QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"),
                const QString& name = QStringLiteral("Ada"))
{
    PlumoraUserProfile profile;
    profile.id = id;
    profile.email = QStringLiteral("ada@example.com");
    profile.displayName = name;
    profile.isAuthenticated = true;
    profile.plumoraUsername = QStringLiteral("ada");
    profile.plumoraDiscriminator = 7;
    return profile;
}

// The account part over fakes of its services, the Sim sign-in sheet, the real menu routing and
// a real journal whose sink the test reads.
class AccountFlowTest : public VirtualClockTest
{
protected:
    AccountFlowTest() { rebuild(); }

    // Builds the part again (a fresh model) with `configure` applied to its configuration.
    void rebuild(bool gateEnabled = false, AccountConfiguration configuration = {},
                 QProcessEnvironment environment = QProcessEnvironment())
    {
        account.reset();
        menu.reset();
        communityChat.reset();
        communityChatState.reset();
        access = std::make_unique<AccessModel>(PlumoraUserProfile::guest(), gateEnabled, clock.now());
        // The community chat has no backend here: it never connects.
        communityChatState = std::make_unique<CommunityChatStateModel>(
            CommunityChatStateModel::Parts{.access = *access, .settings = settings});
        communityChat = std::make_unique<CommunityChatController>(
            CommunityChatControllerParts{.clock = clock,
                                         .random = random,
                                         .state = *communityChatState,
                                         .access = *access,
                                         .settings = settings,
                                         .status = status,
                                         .relays = communityChatRelays});
        menu = std::make_unique<MenuRoutingModel>(MenuRoutingParts{.clock = clock,
                                                                   .defaults = *defaults,
                                                                   .access = *access,
                                                                   .settings = settings,
                                                                   .shop = shop,
                                                                   .nook = nook,
                                                                   .communityChat = *communityChatState,
                                                                   .overlay = overlayRelay,
                                                                   .relays = menuRelays});
        // The account's page lives on the settings tab, which shows only with its page.
        menu->pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings),
                                           fixtureUrl("menu/pages/FixturePage.qml"));
        account =
            std::make_unique<AccountModel>(AccountModelParts{.clock = clock,
                                                             .access = *access,
                                                             .status = status,
                                                             .menu = *menu,
                                                             .communityChat = *communityChat,
                                                             .communityChatState = *communityChatState,
                                                             .appAccessGate = gate,
                                                             .overlay = overlayRelay,
                                                             .companion = noCompanion,
                                                             .onboarding = noOnboarding,
                                                             .companionPicker = noPicker,
                                                             .chat = noChat,
                                                             .configuration = std::move(configuration),
                                                             .profileService = profileService,
                                                             .walletLinkService = &wallet,
                                                             .webAuth = &webAuth,
                                                             .diagnostics = &journal,
                                                             .processEnvironment = std::move(environment)});
    }

    ProfileAuthController& sheet() { return *account->profileAuth(); }
    QString sheetStatus() { return sheet().statusMessage().value_or(QStringLiteral("<none>")); }
    QString appStatus() { return status.statusMessage(); }
    // Sign-in outcomes leave the user on the settings tab, where the profile card is.
    bool onProfileCard() const { return menu->activeMenuTab() == PlumoraMenuTab::settings; }

    void signInDirectly(const PlumoraUserProfile& who = signedInProfile())
    {
        access->setUserProfile(who);
        access->setAppAccessState(AccessModel::resolveAppAccessState(who, access->gateEnabled()));
    }

    QTemporaryDir journalRoot;
    AppPaths paths = AppPaths::underRoot(journalRoot.path());
    RecordingSink sink;
    PlumoraDiagnosticsStore journal{paths, &sink};
    AppStatusModel status{nullptr};
    FakeProfileService profile;
    // What the part is built with: the fake unless a test hands in the real service.
    AccountProfileService* profileService = &profile;
    FakeWalletLinkService wallet;
    FakeAccessGateService gate;
    SimWebAuthSession webAuth;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppSettingsModel settings{{.defaults = *defaults}};
    ShopStateModel shop;
    OverlayHostRelay overlayRelay;
    // No companion removal and no onboarding here: nothing ever joins, their steps are skipped.
    AccountCompanionStepsRelay noCompanion;
    AccountOnboardingStepsRelay noOnboarding;
    AccountCompanionPickerRelay noPicker;
    // No chat history joins: its steps are skipped.
    AccountChatStepsRelay noChat;
    MenuRoutingRelays menuRelays;
    NookPresentationModel nook{{.clock = clock, .overlay = overlayRelay}};
    SeededRandomSource random{7};
    std::unique_ptr<AccessModel> access;
    std::unique_ptr<CommunityChatStateModel> communityChatState;
    CommunityChatRelays communityChatRelays;
    std::unique_ptr<CommunityChatController> communityChat;
    std::unique_ptr<MenuRoutingModel> menu;
    std::unique_ptr<AccountModel> account;
};

} // namespace plumora::testing
