#include "PlumoraApp/Access/AccessGateSignIn.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessGateRecordUpkeep.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Access/FakeAccessGateService.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace plumora {
namespace {

using testing::FakeAccessGateService;
using Method = AppAccessOnboardingFlow::CollectionMethod;

PlumoraAppAccessGateRecord gateRecord(bool allowed, std::optional<QString> ageStatus = std::nullopt)
{
    return {.allowedToUseApp = allowed,
            .jurisdiction = QStringLiteral("US-CA"),
            .evaluatedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC),
            .ageStatus = std::move(ageStatus),
            .sessionID = QStringLiteral("s-1")};
}

PlumoraAppAccessGateRequirements asking(std::vector<QString> methods,
                                        std::optional<int> minimumAge = std::nullopt)
{
    return {.shouldDisplay = true,
            .shouldCollectDateOfBirth = true,
            .minimumAge = minimumAge,
            .approvedAgeCollectionMethods = std::move(methods)};
}

PlumoraUserProfile signedIn(std::optional<PlumoraAppAccessGateRecord> record = std::nullopt)
{
    PlumoraUserProfile profile;
    profile.id = QStringLiteral("user-1");
    profile.displayName = QStringLiteral("Ada");
    profile.isAuthenticated = true;
    profile.appAccessGateRecord = std::move(record);
    return profile;
}

// The sign-in part as the gate sees it: every call recorded, the profile saves scripted.
class FakeSignIn final : public AccessGateSignIn
{
public:
    struct CredentialCall
    {
        QString email, password, displayName;
        std::optional<PlumoraAppAccessGateRecord> record;
    };

    QCoro::Task<> performCredentialAuthentication(TaskContext, PlumoraProfileAuthMode, QString email,
                                                  QString password, QString displayName,
                                                  std::optional<PlumoraAppAccessGateRecord> record) override
    {
        credentialCalls.push_back({email, password, displayName, record});
        co_return;
    }
    QCoro::Task<> beginOAuthProfileAuthenticationRequest(TaskContext,
                                                         PlumoraProfileOAuthProvider provider) override
    {
        oauthRequests.push_back(provider);
        co_return;
    }
    QCoro::Task<> beginWeb3ProfileAuthenticationRequest(TaskContext) override
    {
        ++walletRequests;
        co_return;
    }
    QCoro::Task<bool> applyAuthenticatedProfileState(TaskContext, PlumoraUserProfile profile,
                                                     std::uint64_t generation, bool, bool, bool,
                                                     bool) override
    {
        applied.push_back(profile);
        co_return generation == loadGenerationValue && !newerLoadDuringApply;
    }
    QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext,
                                                              PlumoraAppAccessGateRecord record) override
    {
        saved.push_back(record);
        if (saveError)
            std::rethrow_exception(saveError);
        co_return signedIn(record);
    }
    QCoro::Task<> signOutOfBackendSession(TaskContext) override
    {
        ++signOuts;
        co_return;
    }
    std::uint64_t loadGeneration() const override { return loadGenerationValue; }
    void setSignInStatusMessage(const std::optional<QString>& message) override { signInStatus = message; }
    void setAppStatusMessage(const QString& message) override { appStatus = message; }
    void presentProfileMenuRoute() override { ++routedToProfile; }
    void loadDriveForCurrentUser() override { ++driveReloads; }
    QCoro::Task<> lockAccountForAppAccessRepair(TaskContext, PlumoraUserProfile profile, bool) override
    {
        lockedForRepair.push_back(profile);
        co_return;
    }

    std::vector<CredentialCall> credentialCalls;
    std::vector<PlumoraProfileOAuthProvider> oauthRequests;
    int walletRequests = 0;
    std::vector<PlumoraUserProfile> applied;
    std::vector<PlumoraAppAccessGateRecord> saved;
    std::exception_ptr saveError;
    int signOuts = 0;
    std::uint64_t loadGenerationValue = 1;
    bool newerLoadDuringApply = false;
    std::optional<QString> signInStatus;
    QString appStatus;
    int routedToProfile = 0;
    int driveReloads = 0;
    std::vector<PlumoraUserProfile> lockedForRepair;
};

class AccessGateFlow : public testing::VirtualClockTest
{
protected:
    explicit AccessGateFlow(bool gateEnabled = true)
        : access(PlumoraUserProfile::guest(), gateEnabled, clock.now(),
                 QLocale(QLocale::English, QLocale::UnitedStates))
    {
        access.setAppAccessOnboardingCountryCode(QStringLiteral("US"));
        access.setAppAccessOnboardingSubdivisionCode(QStringLiteral("CA"));
    }

    void run(std::function<QCoro::Task<>(TaskContext)> body)
    {
        startTask(clock, &tasks, QStringLiteral("test"), std::move(body));
    }
    void begin(AppAccessOnboardingContinuation continuation)
    {
        run([this, continuation](TaskContext context) {
            return flow.beginAppAccessOnboarding(context, continuation);
        });
    }
    void beginSignUp()
    {
        begin(AppAccessOnboardingContinuation::credentialsCreateAccount(
            QStringLiteral("ada@example.com"), QStringLiteral("correct horse"), QStringLiteral("Ada")));
    }
    void submit() { flow.submit(); }

    AccessModel access;
    FakeAccessGateService service;
    FakeSignIn signIn;
    AppAccessOnboardingFlow flow{{.access = access,
                                  .service = service,
                                  .signIn = signIn,
                                  .clock = clock,
                                  .locale = QLocale(QLocale::English, QLocale::UnitedStates)}};
    AppAccessGateRecordUpkeep upkeep{{.access = access, .service = service, .signIn = signIn, .flow = flow}};
    QObject tasks;
};

class AccessGateFlowSwitchedOff : public AccessGateFlow
{
protected:
    AccessGateFlowSwitchedOff() : AccessGateFlow(false) {}
};

TEST_F(AccessGateFlowSwitchedOff, BeginChangesNothing)
{
    QSignalSpy presented(&access, &AccessModel::appAccessOnboardingPresentedChanged);
    beginSignUp();
    EXPECT_FALSE(flow.isOpen());
    EXPECT_FALSE(access.appAccessOnboardingPresented());
    EXPECT_TRUE(service.requirementsAsked.empty());
    EXPECT_EQ(presented.count(), 0);
}

TEST_F(AccessGateFlow, TheRegionIsNormalisedIntoJurisdictionAndLabel)
{
    flow.setCountryCode(QStringLiteral(" us "));
    flow.setSubdivisionCode(QStringLiteral(" ca\n"));
    EXPECT_EQ(access.appAccessOnboardingCountryCode(), QStringLiteral("US"));
    EXPECT_EQ(access.appAccessOnboardingSubdivisionCode(), QStringLiteral("CA"));
    EXPECT_EQ(flow.resolvedAppAccessOnboardingJurisdiction(), QStringLiteral("US-CA"));
    EXPECT_EQ(flow.appAccessOnboardingResolvedRegionLabel(), QStringLiteral("United States (CA)"));
    flow.setCountryCode(QStringLiteral("QQ"));
    EXPECT_EQ(flow.appAccessOnboardingResolvedRegionLabel(), QStringLiteral("QQ (CA)"))
        << "a code the language cannot name stands for itself";
}

TEST_F(AccessGateFlow, WithoutARegionTheEditorAsksForOne)
{
    flow.setCountryCode(QString());
    EXPECT_EQ(flow.resolvedAppAccessOnboardingJurisdiction(), std::nullopt);
    EXPECT_EQ(flow.appAccessOnboardingResolvedRegionLabel(), std::nullopt);
    beginSignUp();
    EXPECT_TRUE(access.appAccessOnboardingPresented());
    EXPECT_FALSE(access.appAccessOnboardingPending());
    EXPECT_TRUE(access.appAccessOnboardingRegionOverridePresented());
    EXPECT_TRUE(flow.showsRegionInputs());
    EXPECT_EQ(access.appAccessOnboardingStatusMessage(), QStringLiteral("Choose your region to continue."));
    EXPECT_FALSE(flow.appAccessOnboardingCanSubmit());
    EXPECT_TRUE(service.requirementsAsked.empty());
}

TEST_F(AccessGateFlow, ARegionThatAsksNothingIsEvaluatedSilently)
{
    service.requirements = PlumoraAppAccessGateRequirements{};
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    QSignalSpy presented(&access, &AccessModel::appAccessOnboardingPresentedChanged);
    beginSignUp();
    EXPECT_EQ(presented.count(), 0) << "the overlay never shows";
    ASSERT_EQ(service.evaluations.size(), 1u);
    EXPECT_EQ(service.evaluations[0].jurisdiction, QStringLiteral("US-CA"));
    EXPECT_EQ(service.evaluations[0].dateOfBirth, std::nullopt);
    EXPECT_EQ(service.evaluations[0].age, std::nullopt);
    ASSERT_EQ(signIn.credentialCalls.size(), 1u);
    EXPECT_EQ(signIn.credentialCalls[0].email, QStringLiteral("ada@example.com"));
    EXPECT_EQ(signIn.credentialCalls[0].password, QStringLiteral("correct horse"));
    EXPECT_EQ(signIn.credentialCalls[0].record, gateRecord(true));
    EXPECT_FALSE(flow.isOpen());
}

TEST_F(AccessGateFlow, TheRegionsMinimumAgeStartsTheSlider)
{
    service.requirements = asking({QStringLiteral("age-slider")}, 16);
    beginSignUp();
    EXPECT_TRUE(access.appAccessOnboardingPresented());
    EXPECT_EQ(flow.appAccessOnboardingCollectionMethod(), Method::age);
    EXPECT_EQ(access.appAccessOnboardingAge(), 16);
    EXPECT_EQ(flow.ageSliderMinimum(), 16);
    EXPECT_FALSE(flow.appAccessOnboardingCanSubmit()) << "the age is not chosen yet";
    EXPECT_EQ(flow.appAccessOnboardingPolicyNotice(),
              QStringLiteral(
                  "Fablewisp is locked when this age does not meet this region's K-ID age rule: under 16 "
                  "is blocked."));
}

TEST_F(AccessGateFlow, TheMethodIsTheFirstOneSupportedInTheRegionsOrder)
{
    const struct
    {
        const char* name;
        std::vector<QString> methods;
        Method method;
    } cases[] = {{"sliderFirst", {"age-slider", "date-of-birth"}, Method::age},
                 {"birthdayFirst", {"unknown", "date-of-birth", "age-slider"}, Method::dateOfBirth},
                 {"capitalsAreUnknown", {"DATE-OF-BIRTH"}, Method::unsupported},
                 {"empty", {}, Method::unsupported}};
    for (const auto& row : cases) {
        access.setAppAccessOnboardingRequirements(asking(row.methods));
        EXPECT_EQ(flow.appAccessOnboardingCollectionMethod(), row.method) << row.name;
    }
    access.setAppAccessOnboardingRequirements(std::nullopt);
    EXPECT_EQ(flow.appAccessOnboardingCollectionMethod(), Method::notRequired);
}

TEST_F(AccessGateFlow, AnUnsupportedMethodCannotBeSubmitted)
{
    service.requirements = asking({QStringLiteral("DATE-OF-BIRTH")});
    beginSignUp();
    EXPECT_FALSE(flow.appAccessOnboardingCanSubmit());
    EXPECT_EQ(flow.appAccessOnboardingPolicyNotice(),
              QStringLiteral(
                  "Fablewisp is locked when K-ID says this birthday does not meet this region's age rule."));
    run([this](TaskContext context) { return flow.submitAppAccessOnboarding(context); });
    EXPECT_EQ(access.appAccessOnboardingStatusMessage(),
              QStringLiteral("This region uses an age gate Fablewisp doesn't support yet."));
    EXPECT_TRUE(service.evaluations.empty());
}

TEST_F(AccessGateFlow, AChangedRegionReloadsAndAsksAgain)
{
    service.requirements = asking({QStringLiteral("date-of-birth")});
    beginSignUp();
    flow.setBirthday(2001, 4, 9);
    EXPECT_TRUE(flow.appAccessOnboardingCanSubmit());
    flow.setCountryCode(QStringLiteral("gb"));
    EXPECT_FALSE(access.appAccessOnboardingHasEditedDateOfBirth());
    EXPECT_EQ(access.appAccessOnboardingRequirements(), std::nullopt);
    submit();
    EXPECT_EQ(service.requirementsAsked.back(), QStringLiteral("GB-CA"));
    EXPECT_EQ(access.appAccessOnboardingStatusMessage(), QStringLiteral("Add a birthday to continue."));
    EXPECT_TRUE(service.evaluations.empty());
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    flow.setBirthday(2001, 4, 9);
    submit();
    ASSERT_EQ(service.evaluations.size(), 1u);
    EXPECT_EQ(service.evaluations[0].dateOfBirth, QDate(2001, 4, 9));
}

TEST_F(AccessGateFlow, RequirementsForAnotherSpellingAreLoadedEveryTime)
{
    service.requirements = asking({QStringLiteral("age-slider")});
    service.requirementsJurisdiction = QStringLiteral("us-ca");
    beginSignUp();
    flow.setAgeFromSlider(17.5);
    submit();
    EXPECT_EQ(service.requirementsAsked.size(), 2u);
    EXPECT_EQ(access.appAccessOnboardingStatusMessage(), QStringLiteral("Choose an age to continue."));
}

TEST_F(AccessGateFlow, TheSliderRoundsHalvesAwayFromZero)
{
    flow.setAgeFromSlider(17.5);
    EXPECT_EQ(access.appAccessOnboardingAge(), 18);
    EXPECT_EQ(flow.ageAccessibleValue(), QStringLiteral("18 years old"));
    flow.setAgeFromSlider(17.49);
    EXPECT_EQ(access.appAccessOnboardingAge(), 17);
    EXPECT_TRUE(access.appAccessOnboardingHasEditedAge());
}

TEST_F(AccessGateFlow, ABirthdayIsNeverLaterThanToday)
{
    const QDate today = clock.now().toLocalTime().date();
    flow.setBirthday(today.year() + 1, 1, 1);
    EXPECT_EQ(access.appAccessOnboardingDateOfBirth().toLocalTime().date(), today);
    flow.setBirthday(2001, 2, 31);
    EXPECT_EQ(access.appAccessOnboardingDateOfBirth().toLocalTime().date(), QDate(2001, 2, 28));
}

TEST_F(AccessGateFlow, OnlyAWholePastDayTypedIsABirthday)
{
    const QDate today = clock.now().toLocalTime().date();
    const struct
    {
        QString typed;
        bool entered;
    } cases[] = {{QStringLiteral("2004-06-01"), true},  {QStringLiteral(" 2004-06-01 "), true},
                 {QStringLiteral("2004-06"), false},    {QStringLiteral("2004-02-30"), false},
                 {QStringLiteral("01/06/2004"), false}, {today.addDays(1).toString(Qt::ISODate), false},
                 {today.toString(Qt::ISODate), true}};
    for (const auto& row : cases) {
        flow.setBirthdayText(row.typed);
        EXPECT_EQ(access.appAccessOnboardingHasEditedDateOfBirth(), row.entered) << row.typed.toStdString();
    }
}

TEST_F(AccessGateFlow, AFailedLoadShowsTheOverlayWithTheErrorAndContinueRetries)
{
    service.requirementsError =
        std::make_exception_ptr(PlumoraAppAccessGateServiceError::requestFailed(502, std::nullopt));
    beginSignUp();
    EXPECT_TRUE(access.appAccessOnboardingPresented());
    EXPECT_EQ(access.appAccessOnboardingStatusMessage(),
              QStringLiteral("Fablewisp couldn't complete the birthday check right now (HTTP 502)."));
    EXPECT_TRUE(flow.appAccessOnboardingCanSubmit());
    service.requirementsError = nullptr;
    service.requirements = asking({QStringLiteral("date-of-birth")});
    submit();
    EXPECT_EQ(service.requirementsAsked.size(), 2u);
    EXPECT_EQ(access.appAccessOnboardingStatusMessage(), QStringLiteral("Add a birthday to continue."));
}

TEST_F(AccessGateFlow, ASecondPressWhileSubmittingReturnsAtOnce)
{
    service.requirements = asking({QStringLiteral("age-slider")});
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    beginSignUp();
    flow.setAgeFromSlider(30);
    service.hold();
    submit();
    EXPECT_TRUE(access.appAccessOnboardingPending());
    EXPECT_FALSE(flow.appAccessOnboardingCanSubmit());
    submit();
    service.release();
    EXPECT_EQ(service.evaluations.size(), 1u);
    EXPECT_EQ(signIn.credentialCalls.size(), 1u);
}

TEST_F(AccessGateFlow, AnEvaluationForAFlowThatWasResetIsDropped)
{
    service.requirements = asking({QStringLiteral("age-slider")});
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    beginSignUp();
    flow.setAgeFromSlider(30);
    service.hold();
    submit();
    flow.resetAppAccessOnboardingFlow(true);
    service.release();
    EXPECT_TRUE(signIn.credentialCalls.empty()) << "no late account creation";
    EXPECT_FALSE(access.appAccessOnboardingPending());
    EXPECT_FALSE(access.appAccessOnboardingPresented());
}

TEST_F(AccessGateFlow, RequirementsForAReplacedFlowAreDropped)
{
    service.requirements = PlumoraAppAccessGateRequirements{};
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    service.hold();
    begin(AppAccessOnboardingContinuation::oauthCreateAccount(PlumoraProfileOAuthProvider::google));
    flow.resetAppAccessOnboardingFlow(true);
    service.release();
    EXPECT_TRUE(service.evaluations.empty());
    EXPECT_TRUE(signIn.oauthRequests.empty()) << "no late OAuth start";
}

TEST_F(AccessGateFlow, ABlockedProviderSignUpStartsNothingAndIsExplained)
{
    access.setPendingProviderAppAccessGateRecord(gateRecord(true));
    service.requirements = asking({QStringLiteral("age-slider")}, 13);
    service.evaluation =
        PlumoraAppAccessGateEvaluation{.record = gateRecord(false, QStringLiteral("PROHIBITED"))};
    begin(AppAccessOnboardingContinuation::oauthCreateAccount(PlumoraProfileOAuthProvider::discord));
    flow.setAgeFromSlider(11);
    submit();
    EXPECT_TRUE(signIn.oauthRequests.empty());
    EXPECT_EQ(access.pendingProviderAppAccessGateRecord(), std::nullopt);
    EXPECT_FALSE(access.appAccessOnboardingPresented());
    EXPECT_EQ(
        signIn.signInStatus,
        QStringLiteral("Fablewisp is locked for this age check because K-ID marked it below the minimum age "
                       "for this region: under 13 is blocked."));
    EXPECT_EQ(signIn.appStatus, QStringLiteral("Fablewisp is unavailable for this account"));
    EXPECT_EQ(signIn.routedToProfile, 1);
}

TEST_F(AccessGateFlow, AnAllowedProviderSignUpKeepsTheRecordAndStartsTheRequest)
{
    service.requirements = PlumoraAppAccessGateRequirements{};
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    begin(AppAccessOnboardingContinuation::oauthCreateAccount(PlumoraProfileOAuthProvider::x));
    EXPECT_EQ(signIn.oauthRequests, (std::vector{PlumoraProfileOAuthProvider::x}));
    EXPECT_EQ(access.pendingProviderAppAccessGateRecord(), gateRecord(true));
    begin(AppAccessOnboardingContinuation::web3CreateAccount());
    EXPECT_EQ(signIn.walletRequests, 1);
    EXPECT_EQ(access.pendingProviderAppAccessGateRecord(), gateRecord(true));
}

TEST_F(AccessGateFlow, AFailedRepairSaveKeepsTheFlowOpenAndSaysWhy)
{
    service.requirements = PlumoraAppAccessGateRequirements{};
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    signIn.saveError = std::make_exception_ptr(PlumoraError("The account could not be saved."));
    QSignalSpy presented(&access, &AccessModel::appAccessOnboardingPresentedChanged);
    begin(AppAccessOnboardingContinuation::repairAuthenticatedAccount());
    EXPECT_EQ(presented.count(), 0) << "the overlay stays hidden";
    EXPECT_EQ(signIn.signInStatus, QStringLiteral("The account could not be saved."));
    EXPECT_EQ(access.appAccessOnboardingStatusMessage(), QStringLiteral("The account could not be saved."));
    EXPECT_TRUE(flow.isOpen());
    EXPECT_TRUE(signIn.applied.empty());
}

TEST_F(AccessGateFlow, ARepairSavedThenOvertakenByANewerLoadChangesNoStatus)
{
    service.requirements = PlumoraAppAccessGateRequirements{};
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    signIn.newerLoadDuringApply = true;
    signIn.signInStatus = QStringLiteral("Confirm this account's birthday to continue.");
    signIn.appStatus = QStringLiteral("Birthday check required");
    begin(AppAccessOnboardingContinuation::repairAuthenticatedAccount());
    EXPECT_EQ(signIn.saved.size(), 1u);
    EXPECT_EQ(signIn.applied.size(), 1u);
    EXPECT_FALSE(flow.isOpen());
    EXPECT_EQ(signIn.signInStatus, QStringLiteral("Confirm this account's birthday to continue."));
    EXPECT_EQ(signIn.appStatus, QStringLiteral("Birthday check required"));
}

TEST_F(AccessGateFlow, ARepairSavedAndAllowedCompletesTheCheck)
{
    service.requirements = PlumoraAppAccessGateRequirements{};
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    begin(AppAccessOnboardingContinuation::repairAuthenticatedAccount());
    EXPECT_EQ(signIn.applied.at(0).appAccessGateRecord, gateRecord(true));
    EXPECT_EQ(signIn.driveReloads, 1);
    EXPECT_EQ(signIn.signInStatus, std::nullopt);
    EXPECT_EQ(signIn.appStatus, QStringLiteral("Birthday check complete"));
}

TEST_F(AccessGateFlow, TheBirthdaySentIsTheLocalDayPickedInEveryTimeZone)
{
    const QByteArray saved = qgetenv("TZ");
    service.requirements = asking({QStringLiteral("date-of-birth")});
    service.evaluation = PlumoraAppAccessGateEvaluation{.record = gateRecord(true)};
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        qputenv("TZ", zone);
        tzset();
        beginSignUp();
        flow.setBirthday(2010, 5, 20);
        submit();
        ASSERT_FALSE(service.evaluations.empty()) << zone;
        EXPECT_EQ(service.evaluations.back().dateOfBirth, QDate(2010, 5, 20)) << zone;
    }
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

// --- Record upkeep

TEST_F(AccessGateFlow, ThePendingProviderRecordLandsOnTheNewAccount)
{
    access.setPendingProviderAppAccessGateRecord(gateRecord(true));
    std::optional<PlumoraUserProfile> result;
    run([&](TaskContext context) -> QCoro::Task<> {
        result = co_await upkeep.persistPendingProviderAppAccessGateRecordIfNeeded(context, signedIn());
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->appAccessGateRecord, gateRecord(true));
    EXPECT_EQ(access.pendingProviderAppAccessGateRecord(), std::nullopt);
}

TEST_F(AccessGateFlow, TheAccountsOwnRecordWinsOverThePendingOne)
{
    access.setPendingProviderAppAccessGateRecord(gateRecord(true));
    run([&](TaskContext context) -> QCoro::Task<> {
        co_await upkeep.persistPendingProviderAppAccessGateRecordIfNeeded(context,
                                                                          signedIn(gateRecord(false)));
    });
    EXPECT_TRUE(signIn.saved.empty());
    EXPECT_EQ(access.pendingProviderAppAccessGateRecord(), std::nullopt);
}

TEST_F(AccessGateFlow, AFailedSaveOfThePendingRecordSignsOut)
{
    access.setPendingProviderAppAccessGateRecord(gateRecord(true));
    signIn.saveError = std::make_exception_ptr(PlumoraError("refused"));
    bool threw = false;
    run([&](TaskContext context) -> QCoro::Task<> {
        try {
            co_await upkeep.persistPendingProviderAppAccessGateRecordIfNeeded(context, signedIn());
        } catch (const PlumoraError&) {
            threw = true;
        }
    });
    EXPECT_TRUE(threw);
    EXPECT_EQ(signIn.signOuts, 1);
    EXPECT_EQ(access.pendingProviderAppAccessGateRecord(), std::nullopt);
}

struct RefreshCase
{
    const char* name;
    std::optional<QString> sessionID, kuid;
    std::optional<PlumoraAppAccessGateRecord> refreshed; // none: the refresh fails
    bool generationMoves;
    bool asks, saves;
};

TEST_F(AccessGateFlow, RefreshWritesOnlyAChangedRecordForTheCurrentLoad)
{
    auto later = gateRecord(true);
    later.evaluatedAt = later.evaluatedAt.addDays(3);
    const auto blocked = gateRecord(false, QStringLiteral("PROHIBITED"));
    const RefreshCase cases[] = {
        {"noSessionNoKuid", std::nullopt, std::nullopt, blocked, false, false, false},
        {"kuidOnlyAsks", std::nullopt, QStringLiteral("k"), blocked, false, true, true},
        {"onlyTheTimeChanged", QStringLiteral("s-1"), std::nullopt, later, false, true, false},
        {"changedVerdictIsSaved", QStringLiteral("s-1"), std::nullopt, blocked, false, true, true},
        {"newerLoadWritesNothing", QStringLiteral("s-1"), std::nullopt, blocked, true, true, false},
        {"failedRefreshKeepsTheProfile", QStringLiteral("s-1"), std::nullopt, std::nullopt, false, true,
         false}};
    for (const auto& row : cases) {
        signIn.saved.clear();
        service.refreshes.clear();
        auto stored = gateRecord(true);
        stored.sessionID = row.sessionID;
        stored.kuid = row.kuid;
        if (row.refreshed) {
            service.refreshed = PlumoraAppAccessGateEvaluation{.record = *row.refreshed};
            service.refreshed->record.sessionID = row.sessionID;
            service.refreshed->record.kuid = row.kuid;
            service.refreshError = nullptr;
        } else {
            service.refreshError = std::make_exception_ptr(PlumoraError("offline"));
        }
        const std::uint64_t generation =
            row.generationMoves ? signIn.loadGenerationValue - 1 : signIn.loadGenerationValue;
        std::optional<PlumoraUserProfile> result;
        run([&](TaskContext context) -> QCoro::Task<> {
            result =
                co_await upkeep.refreshAppAccessGateRecordIfNeeded(context, signedIn(stored), generation);
        });
        ASSERT_TRUE(result) << row.name;
        EXPECT_EQ(service.refreshes.size(), row.asks ? 1u : 0u) << row.name;
        EXPECT_EQ(signIn.saved.size(), row.saves ? 1u : 0u) << row.name;
        EXPECT_EQ(result->appAccessGateRecord->allowedToUseApp, !row.saves) << row.name;
    }
}

TEST_F(AccessGateFlow, RepairStartsOnlyForASignedInAccountWithTheMark)
{
    auto marked = signedIn(gateRecord(true));
    marked.appAccessGateRepairRequired = true;
    auto guest = PlumoraUserProfile::guest();
    guest.appAccessGateRepairRequired = true;
    bool needed = true;
    run([&](TaskContext context) -> QCoro::Task<> {
        needed = co_await upkeep.beginAppAccessRepairOnboardingIfNeeded(context, guest, 1, true);
    });
    EXPECT_FALSE(needed);
    run([&](TaskContext context) -> QCoro::Task<> {
        needed = co_await upkeep.beginAppAccessRepairOnboardingIfNeeded(context, marked, 0, true);
    });
    EXPECT_TRUE(needed) << "a newer load: needed, but nothing starts";
    EXPECT_TRUE(signIn.lockedForRepair.empty());
    service.requirements = asking({QStringLiteral("date-of-birth")});
    run([&](TaskContext context) -> QCoro::Task<> {
        needed = co_await upkeep.beginAppAccessRepairOnboardingIfNeeded(context, marked, 1, true);
    });
    EXPECT_TRUE(needed);
    EXPECT_EQ(signIn.lockedForRepair.size(), 1u);
    EXPECT_EQ(signIn.signInStatus, QStringLiteral("Confirm this account's birthday to continue."));
    EXPECT_EQ(signIn.appStatus, QStringLiteral("Birthday check required"));
    EXPECT_TRUE(access.appAccessOnboardingPresented());
}

TEST_F(AccessGateFlowSwitchedOff, UpkeepLeavesEveryProfileAlone)
{
    auto marked = signedIn(gateRecord(true));
    marked.appAccessGateRepairRequired = true;
    bool needed = true;
    std::optional<PlumoraUserProfile> refreshed;
    run([&](TaskContext context) -> QCoro::Task<> {
        needed = co_await upkeep.beginAppAccessRepairOnboardingIfNeeded(context, marked, 1, true);
        refreshed = co_await upkeep.refreshAppAccessGateRecordIfNeeded(context, marked, 1);
    });
    EXPECT_FALSE(needed);
    EXPECT_EQ(refreshed, marked);
    EXPECT_TRUE(service.refreshes.empty());
}

} // namespace
} // namespace plumora
