#include "PlumoraApp/Access/AccessGateSignIn.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Access/FakeAccessGateService.h"
#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/VirtualClockTest.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::QmlViewHelper;

const QUrl kCard(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraAppAccessOnboardingCard.qml"));
const QUrl kLockCard(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraRegistrationLockCard.qml"));

// The card never gets as far as signing in here.
class IdleSignIn final : public AccessGateSignIn
{
public:
    QCoro::Task<> performCredentialAuthentication(TaskContext, PlumoraProfileAuthMode, QString, QString,
                                                  QString, std::optional<PlumoraAppAccessGateRecord>) override
    {
        co_return;
    }
    QCoro::Task<> beginOAuthProfileAuthenticationRequest(TaskContext, PlumoraProfileOAuthProvider) override
    {
        co_return;
    }
    QCoro::Task<> beginWeb3ProfileAuthenticationRequest(TaskContext) override { co_return; }
    QCoro::Task<bool> applyAuthenticatedProfileState(TaskContext, PlumoraUserProfile, std::uint64_t, bool,
                                                     bool, bool, bool) override
    {
        co_return true;
    }
    QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext,
                                                              PlumoraAppAccessGateRecord) override
    {
        co_return PlumoraUserProfile::guest();
    }
    QCoro::Task<> signOutOfBackendSession(TaskContext) override { co_return; }
    std::uint64_t loadGeneration() const override { return 0; }
    void setSignInStatusMessage(const std::optional<QString>&) override {}
    void setAppStatusMessage(const QString&) override {}
    void presentProfileMenuRoute() override {}
    void loadDriveForCurrentUser() override {}
    QCoro::Task<> lockAccountForAppAccessRepair(TaskContext, PlumoraUserProfile, bool) override { co_return; }
};

class AppAccessOnboardingCardView : public testing::VirtualClockTest
{
protected:
    AppAccessOnboardingCardView() { access.setAppAccessOnboardingCountryCode(QStringLiteral("US")); }

    ::testing::AssertionResult load()
    {
        const QVariantList countries{QVariantMap{{"code", "CA"}, {"name", "Canada"}},
                                     QVariantMap{{"code", "US"}, {"name", "United States"}}};
        return view.load(kCard,
                         {{"flow", QVariant::fromValue(&flow)},
                          {"access", QVariant::fromValue(&access)},
                          {"surfaceState", QVariant::fromValue(&surfaceState)},
                          {"countryOptions", countries}},
                         {420, 640});
    }
    void begin()
    {
        startTask(clock, &tasks, QStringLiteral("begin"), [this](TaskContext context) {
            return flow.beginAppAccessOnboarding(
                context, AppAccessOnboardingContinuation::credentialsCreateAccount(
                             QStringLiteral("ada@example.com"), QStringLiteral("pw"), QStringLiteral("Ada")));
        });
    }
    bool shows(const char* name) const
    {
        QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    QString text(const char* name) const
    {
        return view.property(QString::fromLatin1(name), "text").toString();
    }
    void type(const char* fieldName, const QString& keys)
    {
        QQuickItem* field = view.findItem(QString::fromLatin1(fieldName));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        for (const QChar character : keys) {
            const bool enter = character == u'\r';
            const int key = enter ? Qt::Key_Return : 0;
            const QString text = enter ? QString() : QString(character);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(view.window(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(view.window(), &release);
        }
    }

    AccessModel access{PlumoraUserProfile::guest(), true, clock.now(),
                       QLocale(QLocale::English, QLocale::UnitedStates)};
    testing::FakeAccessGateService service;
    IdleSignIn signIn;
    AppAccessOnboardingFlow flow{{.access = access,
                                  .service = service,
                                  .signIn = signIn,
                                  .clock = clock,
                                  .locale = QLocale(QLocale::English, QLocale::UnitedStates)}};
    MenuSurfaceState surfaceState;
    QObject tasks;
    QmlViewHelper view;
};

TEST_F(AppAccessOnboardingCardView, AResolvedRegionShowsItsLabelUntilEdit)
{
    service.requirements = PlumoraAppAccessGateRequirements{
        .shouldDisplay = true, .approvedAgeCollectionMethods = {QStringLiteral("age-slider")}};
    begin();
    ASSERT_TRUE(load());
    EXPECT_EQ(text("appAccessOnboardingTitle"), QStringLiteral("When's your birthday?"));
    EXPECT_TRUE(shows("appAccessResolvedRegion"));
    EXPECT_FALSE(shows("appAccessRegionInputs"));
    EXPECT_EQ(text("appAccessRegionLabel"), QStringLiteral("United States"));
    access.setAppAccessOnboardingStatusMessage(QStringLiteral("Choose an age to continue."));
    EXPECT_TRUE(shows("appAccessOnboardingStatus"));
    ASSERT_TRUE(view.click(QStringLiteral("appAccessEditRegion")));
    EXPECT_TRUE(shows("appAccessRegionInputs"));
    EXPECT_FALSE(shows("appAccessResolvedRegion"));
    EXPECT_FALSE(shows("appAccessOnboardingStatus")) << "Edit clears the status line";
}

TEST_F(AppAccessOnboardingCardView, WithoutARegionTheInputsShowAtOnce)
{
    access.setAppAccessOnboardingCountryCode(QString());
    begin();
    ASSERT_TRUE(load());
    EXPECT_TRUE(shows("appAccessRegionInputs"));
    EXPECT_EQ(text("appAccessOnboardingStatus"), QStringLiteral("Choose your region to continue."));
    EXPECT_FALSE(shows("appAccessBirthday"));
    EXPECT_FALSE(shows("appAccessAge"));
    EXPECT_FALSE(shows("appAccessPolicyNotice"));
}

TEST_F(AppAccessOnboardingCardView, TypedStateCodesAreStoredTrimmedAndUpperCased)
{
    access.setAppAccessOnboardingCountryCode(QString());
    begin();
    ASSERT_TRUE(load());
    access.setAppAccessOnboardingRequirements(
        PlumoraAppAccessGateRequirements{.jurisdiction = QStringLiteral("X")});
    type("appAccessSubdivisionField", QStringLiteral(" ca "));
    EXPECT_EQ(access.appAccessOnboardingSubdivisionCode(), QStringLiteral("CA"));
    EXPECT_EQ(view.property(QStringLiteral("appAccessSubdivisionField"), "text").toString(),
              QStringLiteral("CA"));
    EXPECT_EQ(access.appAccessOnboardingRequirements(), std::nullopt)
        << "every keystroke forgets the requirements";
    EXPECT_FALSE(access.appAccessOnboardingHasEditedDateOfBirth());
}

TEST_F(AppAccessOnboardingCardView, TheSliderRunsFromTheRegionsMinimumAgeTo120)
{
    service.requirements =
        PlumoraAppAccessGateRequirements{.shouldDisplay = true,
                                         .minimumAge = 13,
                                         .approvedAgeCollectionMethods = {QStringLiteral("age-slider")}};
    begin();
    ASSERT_TRUE(load());
    EXPECT_TRUE(shows("appAccessAge"));
    EXPECT_FALSE(shows("appAccessBirthday"));
    EXPECT_EQ(view.property(QStringLiteral("appAccessAgeSlider"), "from").toDouble(), 13.0);
    EXPECT_EQ(view.property(QStringLiteral("appAccessAgeSlider"), "to").toDouble(), 120.0);
    EXPECT_EQ(text("appAccessAgeReadout"), QStringLiteral("13"));
    QMetaObject::invokeMethod(view.findItem(QStringLiteral("appAccessAgeSlider")), "propose",
                              Q_ARG(QVariant, 17.5));
    EXPECT_EQ(text("appAccessAgeReadout"), QStringLiteral("18"));
    EXPECT_EQ(view.property(QStringLiteral("appAccessAgeSlider"), "accessibilityValue").toString(),
              QStringLiteral("18 years old"));
    EXPECT_EQ(text("appAccessPolicyNoticeText"),
              QStringLiteral(
                  "Fablewisp is locked when this age does not meet this region's K-ID age rule: under 13 "
                  "is blocked."));
    access.setAppAccessOnboardingRequirements(std::nullopt);
    EXPECT_FALSE(shows("appAccessAge"));
}

TEST_F(AppAccessOnboardingCardView, ATypedBirthdayEnablesContinueAndReturnSubmits)
{
    service.requirements = PlumoraAppAccessGateRequirements{
        .shouldDisplay = true, .approvedAgeCollectionMethods = {QStringLiteral("date-of-birth")}};
    service.hold();
    begin();
    service.release();
    ASSERT_TRUE(load());
    EXPECT_TRUE(shows("appAccessBirthday"));
    EXPECT_FALSE(shows("appAccessAge"));
    EXPECT_FALSE(view.property(QStringLiteral("appAccessOnboardingSubmit"), "enabled").toBool());
    type("appAccessBirthdayField", QStringLiteral("2004-06"));
    EXPECT_FALSE(view.property(QStringLiteral("appAccessOnboardingSubmit"), "enabled").toBool());
    type("appAccessBirthdayField", QStringLiteral("-01"));
    EXPECT_TRUE(view.property(QStringLiteral("appAccessOnboardingSubmit"), "enabled").toBool());
    EXPECT_EQ(access.appAccessOnboardingDateOfBirth().toLocalTime().date(), QDate(2004, 6, 1));
    type("appAccessBirthdayField", QStringLiteral("\r"));
    ASSERT_EQ(service.evaluations.size(), 1u) << "Return continues";
    EXPECT_EQ(service.evaluations[0].dateOfBirth, QDate(2004, 6, 1));
}

TEST_F(AppAccessOnboardingCardView, WhilePendingTheProgressShowsAndContinueIsOff)
{
    service.requirements = PlumoraAppAccessGateRequirements{
        .shouldDisplay = true, .approvedAgeCollectionMethods = {QStringLiteral("date-of-birth")}};
    begin();
    ASSERT_TRUE(load());
    flow.setBirthday(2004, 6, 1);
    EXPECT_TRUE(view.property(QStringLiteral("appAccessOnboardingSubmit"), "enabled").toBool());
    EXPECT_FALSE(shows("appAccessOnboardingProgress"));
    access.setAppAccessOnboardingPending(true);
    EXPECT_TRUE(shows("appAccessOnboardingProgress"));
    EXPECT_FALSE(view.property(QStringLiteral("appAccessOnboardingSubmit"), "enabled").toBool());
}

struct LockCardCase
{
    const char* name;
    PlumoraAppAccessState state;
    QString title, text, label;
};

TEST(RegistrationLockCardView, TextsFollowTheAccessState)
{
    const PlumoraAppAccessGateRecord blocked{.allowedToUseApp = false,
                                             .jurisdiction = QStringLiteral("GB"),
                                             .evaluatedAt = QDateTime::currentDateTimeUtc()};
    const QString unlock = QStringLiteral("Unlock Fablewisp");
    const QString unlockText =
        QStringLiteral("Sign in or create an account to unlock all companion features.");
    const LockCardCase cases[] = {
        {"blocked", PlumoraAppAccessState::blocked(blocked), QStringLiteral("Fablewisp Unavailable"),
         QStringLiteral(
             "This account can't use Fablewisp yet. You can sign out here if you need to switch accounts."),
         QStringLiteral("View Account")},
        {"allowed", PlumoraAppAccessState::allowed(), unlock, unlockText, QStringLiteral("Open Profile")},
        {"disabled", PlumoraAppAccessState::disabled(), unlock, unlockText, QStringLiteral("Open Profile")},
        {"guest", PlumoraAppAccessState::guest(), unlock, unlockText, QStringLiteral("Open Profile")}};
    for (const auto& row : cases) {
        AccessModel access(PlumoraUserProfile::guest(), true, QDateTime::currentDateTimeUtc());
        access.setAppAccessState(row.state);
        GlassTheme theme;
        QmlViewHelper view;
        ASSERT_TRUE(view.load(
            kLockCard, {{"access", QVariant::fromValue(&access)}, {"theme", QVariant::fromValue(&theme)}},
            {400, 300}))
            << row.name;
        EXPECT_EQ(view.property(QStringLiteral("registrationLockCardTitle"), "text").toString(), row.title)
            << row.name;
        EXPECT_EQ(view.property(QStringLiteral("registrationLockCardText"), "text").toString(), row.text)
            << row.name;
        EXPECT_EQ(view.property(QStringLiteral("registrationLockCardTile"), "label").toString(), row.label)
            << row.name;
    }
}

} // namespace
} // namespace plumora
