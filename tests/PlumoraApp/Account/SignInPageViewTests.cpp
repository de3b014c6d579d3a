#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/DesignSystem/GlassTheme.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "SignInPageRecorders.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace plumora {
namespace {

using testing::QmlViewHelper;
using testing::RecordingAccount;
using testing::RecordingFieldSubmitter;

const QUrl kSignInPage(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraSignInPage.qml"));

// The item named `name` inside `root` (depth first), or null.
QQuickItem* descendant(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = descendant(child, name))
            return found;
    }
    return nullptr;
}

// Types `text` into the window's focused item, one key at a time.
void type(QWindow* window, const QString& text)
{
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// Shown on screen: the item and every ancestor visible.
bool shows(QQuickItem* item)
{
    return item && item->isVisible() && item->opacity() > 0;
}

class SignInPageView : public ::testing::Test
{
protected:
    ProfileAuthController auth;
    MenuSurfaceState surface;
    RecordingAccount account;
    RecordingFieldSubmitter submitter;
    QmlViewHelper view;

    ::testing::AssertionResult load(bool web3AuthEnabled = false, const QUrl& web3LinkURL = {})
    {
        ::testing::AssertionResult loaded = view.load(kSignInPage,
                                                      {{"profileAuth", QVariant::fromValue(&auth)},
                                                       {"surfaceState", QVariant::fromValue(&surface)},
                                                       {"reduceMotion", true},
                                                       {"web3AuthEnabled", web3AuthEnabled},
                                                       {"web3LinkURL", web3LinkURL}},
                                                      {360, 640});
        if (loaded) {
            account.listenTo(view.rootObject());
            submitter.listenTo(view.rootObject());
        }
        return loaded;
    }

    QQuickItem* item(const char* name) const { return view.findItem(QString::fromLatin1(name)); }
    QQuickItem* inside(const char* parent, const char* name) const
    {
        return descendant(item(parent), QString::fromLatin1(name));
    }
    bool enabledButton(const char* name) const { return item(name)->property("isEnabled").toBool(); }
    void settle() const
    {
        // The form card's appearance follows its state with a short animation.
        view.waitFor([this] {
            QQuickItem* card = item("emailFormCard");
            return card->property("appearance").toDouble() == (surface.emailAuthExpanded() ? 1.0 : 0.0);
        });
    }
};

// What the page shows for each state of the sheet and the form card.
struct PageState
{
    const char* name;
    std::function<void(ProfileAuthController&, MenuSurfaceState&)> setUp;
    bool formShown;
    bool displayNameShown;
    bool signInActive;
    bool buttonsEnabled;
    bool signInProgress;
    bool createProgress;
    bool statusShown;
    bool tryAnotherShown;
};

class SignInPageStates : public SignInPageView, public ::testing::WithParamInterface<PageState>
{
};

TEST_P(SignInPageStates, ShowWhatTheSheetStateSays)
{
    const auto& row = GetParam();
    ASSERT_TRUE(load());
    row.setUp(auth, surface);
    settle();

    EXPECT_EQ(shows(item("emailFormCard")), row.formShown);
    EXPECT_TRUE(shows(item("oauthProviderRow"))) << "the provider row always shows to a guest";
    if (row.formShown) {
        EXPECT_EQ(shows(item("displayNameField")), row.displayNameShown);
        EXPECT_TRUE(shows(item("emailField")));
        EXPECT_TRUE(shows(item("passwordField")));
        EXPECT_EQ(item("signInActionButton")->property("defaultAction").toBool(), row.signInActive);
        EXPECT_EQ(item("createAccountActionButton")->property("defaultAction").toBool(), !row.signInActive);
        EXPECT_EQ(enabledButton("signInActionButton"), row.buttonsEnabled);
        EXPECT_EQ(enabledButton("createAccountActionButton"), row.buttonsEnabled);
        EXPECT_EQ(shows(inside("signInActionButton", "actionProgress")), row.signInProgress);
        EXPECT_EQ(shows(inside("signInActionButton", "actionSymbol")), !row.signInProgress);
        EXPECT_EQ(shows(inside("createAccountActionButton", "actionProgress")), row.createProgress);
        EXPECT_EQ(shows(inside("createAccountActionButton", "actionSymbol")), !row.createProgress);
    }
    EXPECT_EQ(shows(item("profileAuthStatusMessage")), row.statusShown);
    EXPECT_EQ(shows(item("tryAnotherLoginMethodButton")), row.tryAnotherShown);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

void openForm(ProfileAuthController&, MenuSurfaceState& surface)
{
    surface.setEmailAuthExpanded(true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignInPageStates,
    ::testing::Values(PageState{"formClosedNoStatus", [](auto&, auto&) {}, false, false, true, true, false,
                                false, false, false},
                      PageState{"formOpenSignIn", openForm, true, false, true, true, false, false, false,
                                false},
                      PageState{"formOpenCreateAccount",
                                [](auto& auth, auto& surface) {
                                    openForm(auth, surface);
                                    auth.setMode(PlumoraProfileAuthMode::createAccount);
                                },
                                true, true, false, true, false, false, false, false},
                      PageState{"requestRunningSpinsOnlyTheActiveButton",
                                [](auto& auth, auto& surface) {
                                    openForm(auth, surface);
                                    auth.setMode(PlumoraProfileAuthMode::createAccount);
                                    auth.setPending(true);
                                },
                                true, true, false, false, false, true, false, false},
                      PageState{"walletRequestDisablesBothKeepingTheirSymbols",
                                [](auto& auth, auto& surface) {
                                    openForm(auth, surface);
                                    auth.setWalletPending(true);
                                },
                                true, false, true, false, false, false, false, false},
                      PageState{"providerWaitOffersAnotherMethod",
                                [](auto& auth, auto&) {
                                    auth.setPending(true);
                                    auth.setPendingOAuthProviderID(QStringLiteral("google"));
                                    auth.setStatusMessage(
                                        QStringLiteral("Finish signing in with Google in your browser."));
                                },
                                false, false, true, false, false, false, true, true},
                      PageState{"statusDuringEmailRequestShowsAlone",
                                [](auto& auth, auto& surface) {
                                    openForm(auth, surface);
                                    auth.setPending(true);
                                    auth.setStatusMessage(QStringLiteral("Signing in..."));
                                },
                                true, false, true, false, true, false, true, false},
                      PageState{"statusUnderTheClosedForm",
                                [](auto& auth, auto&) {
                                    auth.setStatusMessage(QStringLiteral("Invalid login credentials"));
                                },
                                false, false, true, true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInPageView, TheOtherModesButtonSwitchesAndTheActiveOneSubmits)
{
    ASSERT_TRUE(load());
    surface.setEmailAuthExpanded(true);
    settle();
    ASSERT_TRUE(view.click("createAccountActionButton"));
    EXPECT_EQ(account.calls, QStringList{"mode:createAccount"}) << "a switch sends nothing";
    auth.setMode(PlumoraProfileAuthMode::createAccount); // what the account part does
    ASSERT_TRUE(view.click("createAccountActionButton"));
    EXPECT_EQ(account.calls, (QStringList{"mode:createAccount", "submit"}));
}

TEST_F(SignInPageView, NothingIsSentWhileARequestRuns)
{
    ASSERT_TRUE(load(true, QUrl(QStringLiteral("https://wallet.example.com/bridge"))));
    surface.setEmailAuthExpanded(true);
    auth.setPending(true);
    settle();
    for (const char* button : {"signInActionButton", "createAccountActionButton", "googleOAuthButton",
                               "discordOAuthButton", "xOAuthButton", "web3OAuthButton"})
        ASSERT_TRUE(view.click(QString::fromLatin1(button))) << button;
    EXPECT_TRUE(account.calls.isEmpty()) << account.calls.join(',').toStdString();
}

TEST_F(SignInPageView, ProviderButtonsStartTheirSignIn)
{
    ASSERT_TRUE(load(true, QUrl(QStringLiteral("https://wallet.example.com/bridge"))));
    for (const char* button : {"googleOAuthButton", "discordOAuthButton", "xOAuthButton", "web3OAuthButton"})
        ASSERT_TRUE(view.click(QString::fromLatin1(button))) << button;
    EXPECT_EQ(account.calls, (QStringList{"oauth:google", "oauth:discord", "oauth:x", "web3"}));
}

TEST_F(SignInPageView, OnlyTheWaitingProviderShowsProgressAndTheHelpSaysWhy)
{
    ASSERT_TRUE(load());
    auth.setPending(true);
    auth.setPendingOAuthProviderID(QStringLiteral("x"));
    EXPECT_TRUE(shows(inside("xOAuthButton", "compactOAuthProgress")));
    EXPECT_FALSE(shows(inside("xOAuthButton", "compactOAuthMark")));
    EXPECT_FALSE(shows(inside("discordOAuthButton", "compactOAuthProgress")));
    EXPECT_FALSE(shows(inside("googleOAuthButton", "googleOAuthProgress")));
    EXPECT_EQ(item("xOAuthButton")->property("helpText"), QVariant("Finish X sign in in your browser"));
    EXPECT_EQ(item("discordOAuthButton")->property("helpText"),
              QVariant("Finish the current sign-in request before starting Discord"));
    EXPECT_EQ(item("emailAuthOptionButton")->property("helpText"),
              QVariant("Finish the current sign-in request before using email"));
}

TEST_F(SignInPageView, TheEmailOptionOpensTheFormAndFocusesItsFirstField)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(view.click("emailAuthOptionButton"));
    EXPECT_TRUE(surface.emailAuthExpanded());
    EXPECT_TRUE(view.waitFor([this] { return item("emailField")->hasActiveFocus(); }));
    EXPECT_EQ(surface.property("focusedField"), QVariant("email"));
    EXPECT_TRUE(account.calls.isEmpty());

    // In create-account mode the caret goes to the display name, also with the form already open.
    // The form is laid out first: until the page's column places it, it lies over the tile.
    settle();
    auth.setMode(PlumoraProfileAuthMode::createAccount);
    ASSERT_TRUE(view.click("emailAuthOptionButton"));
    EXPECT_TRUE(view.waitFor([this] { return item("displayNameField")->hasActiveFocus(); }));
    EXPECT_EQ(surface.property("focusedField"), QVariant("displayName"));
    EXPECT_TRUE(surface.emailAuthExpanded());
    EXPECT_TRUE(account.calls.isEmpty()) << "the tile's clicks only open the form";
}

TEST_F(SignInPageView, TryAnotherMethodAbandonsTheWaitAndClosesTheForm)
{
    ASSERT_TRUE(load());
    surface.setEmailAuthExpanded(true);
    auth.setPending(true);
    auth.setPendingOAuthProviderID(QStringLiteral("discord"));
    auth.setStatusMessage(QStringLiteral("Finish signing in with Discord in your browser."));
    settle();
    ASSERT_TRUE(view.click("tryAnotherLoginMethodButton"));
    EXPECT_EQ(account.calls, QStringList{"anotherMethod"});
    EXPECT_FALSE(surface.emailAuthExpanded());
}

TEST_F(SignInPageView, TypingFillsTheDraftsAndReturnGoesToThePanel)
{
    ASSERT_TRUE(load());
    surface.setEmailAuthExpanded(true);
    settle();
    surface.setFocusedField(PlumoraMenuSurface::FocusField::email);
    ASSERT_TRUE(view.waitFor([this] { return item("emailField")->hasActiveFocus(); }));
    type(view.window(), QStringLiteral("ada@example.com"));
    QTest::keyClick(view.window(), Qt::Key_Return);
    EXPECT_EQ(auth.emailDraft(), "ada@example.com");
    EXPECT_EQ(submitter.fields, QStringList{"email"});

    surface.setFocusedField(PlumoraMenuSurface::FocusField::password);
    ASSERT_TRUE(view.waitFor([this] { return item("passwordField")->hasActiveFocus(); }));
    type(view.window(), QStringLiteral("hunter22"));
    QTest::keyClick(view.window(), Qt::Key_Return);
    EXPECT_EQ(auth.passwordDraft(), "hunter22");
    EXPECT_EQ(submitter.fields, (QStringList{"email", "password"}));
    EXPECT_TRUE(account.calls.isEmpty()) << "Return in a field never also presses the default button";
}

TEST_F(SignInPageView, ReturnOutsideTheFieldsPressesTheActiveModeButtonOnce)
{
    ASSERT_TRUE(load());
    surface.setEmailAuthExpanded(true);
    auth.setMode(PlumoraProfileAuthMode::createAccount);
    settle();
    view.window()->requestActivate();
    QTest::keyClick(view.window(), Qt::Key_Return);
    EXPECT_EQ(account.calls, QStringList{"submit"});

    // The panel's measuring copy of a page is disabled and must stay silent.
    view.rootItem()->setEnabled(false);
    QTest::keyClick(view.window(), Qt::Key_Return);
    EXPECT_EQ(account.calls, QStringList{"submit"});
}

TEST_F(SignInPageView, ADraftSetByTheFlowsShowsInItsField)
{
    ASSERT_TRUE(load());
    surface.setEmailAuthExpanded(true);
    auth.setEmailDraft(QStringLiteral("zoe@example.com"));
    EXPECT_EQ(item("emailField")->property("text"), QVariant("zoe@example.com"));
    // The form variant of the glass input look.
    EXPECT_EQ(item("emailField")->property("leftPadding").toDouble(), 12);
    EXPECT_EQ(item("emailField")->property("topPadding").toDouble(), 10);
    auth.setPasswordDraft(QString());
    EXPECT_EQ(item("passwordField")->property("text"), QVariant(QString()));
}

// The third entry of the provider row for each wallet setting.
struct WalletRow
{
    const char* name;
    bool enabled;
    const char* bridge;
    bool walletShown;
    bool unavailableShown;
};

class SignInPageWalletEntry : public SignInPageView, public ::testing::WithParamInterface<WalletRow>
{
};

TEST_P(SignInPageWalletEntry, FollowsTheSwitchAndTheBridge)
{
    const auto& row = GetParam();
    ASSERT_TRUE(load(row.enabled, QUrl(QString::fromLatin1(row.bridge))));
    EXPECT_EQ(shows(item("web3OAuthButton")), row.walletShown);
    EXPECT_EQ(shows(item("unavailableWeb3Tile")), row.unavailableShown);
    if (row.unavailableShown) {
        EXPECT_EQ(item("unavailableWeb3Tile")->property("helpText"),
                  QVariant("Web3 sign in is not available yet"));
        ASSERT_TRUE(view.click("unavailableWeb3Tile"));
        EXPECT_TRUE(account.calls.isEmpty()) << "the inert tile does nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignInPageWalletEntry,
    ::testing::Values(WalletRow{"off", false, "", false, false},
                      WalletRow{"offWithBridge", false, "https://w.example.com", false, false},
                      WalletRow{"onWithoutBridge", true, "", false, true},
                      WalletRow{"onWithBridge", true, "https://w.example.com", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SignInPageView, LeavingAProviderKeepsTheHoverTheNextOneTook)
{
    ASSERT_TRUE(load());
    QQuickItem* google = item("googleOAuthButton");
    QQuickItem* discord = item("discordOAuthButton");
    QMetaObject::invokeMethod(google, "hoverEntered");
    QMetaObject::invokeMethod(discord, "hoverEntered");
    QMetaObject::invokeMethod(google, "hoverExited");
    EXPECT_EQ(surface.hoveredOAuthProvider(), QString("Discord"));
    EXPECT_TRUE(discord->property("isHovered").toBool());
    EXPECT_FALSE(google->property("isHovered").toBool());
    EXPECT_DOUBLE_EQ(discord->scale(), 1) << "no lift under reduced motion";
    EXPECT_DOUBLE_EQ(inside("discordOAuthButton", "compactOAuthMark")->scale(), 1.05)
        << "the mark still grows";
}

const QUrl
    kHeaderIconButton(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraProfileHeaderIconButton.qml"));

class ProfileHeaderIconButtonView : public ::testing::Test
{
protected:
    MenuSurfaceState surface;
    GlassTheme theme;
    QmlViewHelper view;

    ::testing::AssertionResult load(bool enabled, bool showsProgress)
    {
        return view.load(kHeaderIconButton,
                         {{"objectName", "headerButton"},
                          {"theme", QVariant::fromValue(&theme)},
                          {"symbol", "sparkles"},
                          {"accent", QColor(Qt::blue)},
                          {"hoverID", "companion-switcher"},
                          {"surfaceState", QVariant::fromValue(&surface)},
                          {"isEnabled", enabled},
                          {"showsProgress", showsProgress}},
                         {});
    }
};

TEST_F(ProfileHeaderIconButtonView, ADisabledButtonIsFaintAndIgnoresPresses)
{
    ASSERT_TRUE(load(false, false));
    QSignalSpy presses(view.rootObject(), SIGNAL(activated()));
    EXPECT_DOUBLE_EQ(view.rootItem()->opacity(), 0.58);
    EXPECT_TRUE(view.click("headerButton"));
    EXPECT_EQ(presses.count(), 0);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(ProfileHeaderIconButtonView, AnEnabledButtonActsOnPressAndShowsProgressInPlaceOfItsSymbol)
{
    ASSERT_TRUE(load(true, true));
    QSignalSpy presses(view.rootObject(), SIGNAL(activated()));
    EXPECT_DOUBLE_EQ(view.rootItem()->opacity(), 1);
    EXPECT_TRUE(shows(view.findItem("headerIconProgress")));
    EXPECT_FALSE(shows(view.findItem("headerIconSymbol")));
    EXPECT_TRUE(view.click("headerButton"));
    EXPECT_EQ(presses.count(), 1);
}

} // namespace
} // namespace plumora

namespace plumora {
namespace {

// The route page over the real application model (Sim platform, no backend), inside the menu
// surface it is shown on.
class SignInRoutePage : public testing::AppModelTestEnvironment
{
protected:
    std::unique_ptr<AppModel> model;
    QmlViewHelper view;

    ::testing::AssertionResult load(BackendChoice backend = {})
    {
        AppModelEnvironment env = environment();
        env.backend = std::move(backend);
        model = std::make_unique<AppModel>(env);
        return view.load(testing::fixtureUrl(QStringLiteral("qml/Account/SignInRouteHost.qml")),
                         {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                          {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())},
                          {"access", QVariant::fromValue(model->stateParts().access.get())},
                          {"account", QVariant::fromValue(model->accountParts().account.get())}},
                         {});
    }
    void setAuthenticated(bool authenticated)
    {
        model->stateParts().access->setUserProfile(
            {.displayName = QStringLiteral("Ada"), .isAuthenticated = authenticated});
    }
};

TEST_F(SignInRoutePage, ShowsTheGuestThePageOverTheApplicationsParts)
{
    ASSERT_TRUE(load());
    ASSERT_NE(view.findItem("signInPage"), nullptr);
    EXPECT_GT(view.findItem("routePage")->implicitHeight(), 0);
    ASSERT_TRUE(view.click("googleOAuthButton"));
    // The press reached the account part, which answers on the page that no backend is set up.
    const ProfileAuthController* auth = model->accountParts().account->profileAuth();
    ASSERT_TRUE(view.waitFor([&] { return shows(view.findItem("profileAuthStatusText")); }));
    EXPECT_EQ(view.property("profileAuthStatusText", "text"), auth->property("statusMessage"));
    EXPECT_TRUE(auth->property("statusMessage").toString().contains(QStringLiteral("not configured")));
    EXPECT_FALSE(shows(view.findItem("unavailableWeb3Tile"))) << "wallet sign-in is off";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(SignInRoutePage, ASignedInUserSeesTheLockCardInsteadOfTheSignInPage)
{
    ASSERT_TRUE(load());
    EXPECT_FALSE(shows(view.findItem("registrationLockCard")));
    setAuthenticated(true);
    EXPECT_EQ(view.findItem("signInPage"), nullptr);
    ASSERT_TRUE(shows(view.findItem("registrationLockCard")));
    EXPECT_EQ(view.findItem("routePage")->implicitHeight(),
              view.findItem("registrationLockCard")->implicitHeight());
    EXPECT_EQ(view.property("registrationLockCardTitle", "text"), QVariant("Unlock Fablewisp"));
    setAuthenticated(false); // signing out brings the sign-in page back
    EXPECT_NE(view.findItem("signInPage"), nullptr);
    EXPECT_FALSE(shows(view.findItem("registrationLockCard")));
}

// On the panel the page comes from the registry the account part registered it in, made over
// that part.
TEST_F(SignInRoutePage, ThePanelMakesTheRegisteredPageOverTheAccount)
{
    model = std::make_unique<AppModel>(environment());
    ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml")),
                          {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                           {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())},
                           {"access", QVariant::fromValue(model->stateParts().access.get())}},
                          {448, 700}));
    model->menuParts().menu->selectMenuTab(QStringLiteral("settings"));
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("signInPage") != nullptr; }));
    const QList<QQuickItem*> pages = view.findItems("signInRoutePage");
    ASSERT_FALSE(pages.isEmpty());
    for (QQuickItem* page : pages)
        EXPECT_EQ(page->property("model").value<QObject*>(), model->accountParts().account.get());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// The route page hands the account's bridge address to the page: with one configured the wallet
// button shows, not the inert tile.
TEST_F(SignInRoutePage, OffersWalletSignInWhenTheAccountHasABridgeAddress)
{
    configuration.runtimeConfig.web3AuthEnabled = true;
    configuration.runtimeConfig.web3LinkURL = QUrl(QStringLiteral("https://bridge.test/connect"));
    ASSERT_TRUE(load());
    EXPECT_TRUE(shows(view.findItem("web3OAuthButton")));
    EXPECT_FALSE(shows(view.findItem("unavailableWeb3Tile")));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Against the backend on this machine the providers are the inert tiles; e-mail stays.
TEST_F(SignInRoutePage, AgainstTheLocalBackendTheProvidersAreInertAndEmailStays)
{
    ASSERT_TRUE(load({.kind = BackendChoice::Kind::local, .unavailableReason = {}}));
    for (const char* button : {"googleOAuthButton", "discordOAuthButton", "xOAuthButton"})
        EXPECT_FALSE(shows(view.findItem(QString::fromLatin1(button)))) << button;
    const std::pair<const char*, const char*> tiles[] = {{"unavailableGoogleTile", "Google"},
                                                         {"unavailableDiscordTile", "Discord"},
                                                         {"unavailableXTile", "X"}};
    for (const auto& [tile, title] : tiles) {
        ASSERT_TRUE(shows(view.findItem(QString::fromLatin1(tile)))) << tile;
        EXPECT_EQ(view.property(QString::fromLatin1(tile), "helpText"),
                  QVariant(QString::fromLatin1(title) + QStringLiteral(" sign in is not available yet")));
        ASSERT_TRUE(view.click(QString::fromLatin1(tile)));
    }
    EXPECT_FALSE(model->accountParts().account->profileAuth()->pending()) << "an inert tile starts nothing";
    EXPECT_FALSE(model->accountParts().account->profileAuth()->hasStatusMessage());
    ASSERT_TRUE(view.click("emailAuthOptionButton"));
    EXPECT_TRUE(view.waitFor([&] { return shows(view.findItem("emailField")); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// A hosted backend keeps the provider buttons, and a local one that could not start is explained
// on the page in the words start-up gave, at launch and on a sign-in attempt.
TEST_F(SignInRoutePage, ALocalBackendThatCouldNotStartIsExplainedOnThePage)
{
    const QString reason = QStringLiteral("Fablewisp could not open the account database on this computer.");
    ASSERT_TRUE(load({.kind = BackendChoice::Kind::localUnavailable, .unavailableReason = reason}));
    EXPECT_TRUE(shows(view.findItem("googleOAuthButton")));
    EXPECT_FALSE(shows(view.findItem("unavailableGoogleTile")));

    QCoro::waitFor(model->accountParts().account->loadCurrentProfile());
    ASSERT_TRUE(view.waitFor([&] { return shows(view.findItem("profileAuthStatusText")); }));
    EXPECT_EQ(view.property("profileAuthStatusText", "text"), QVariant(reason));
    // A feature's invitation to make an account gives way to the reason none can be made.
    model->accountParts().account->presentRegistrationGate(QStringLiteral("Create an account to feed Mochi."),
                                                           false);
    EXPECT_EQ(view.property("profileAuthStatusText", "text"), QVariant(reason));

    ProfileAuthController* auth = model->accountParts().account->profileAuth();
    auth->setStatusMessage(std::nullopt);
    auth->setMode(PlumoraProfileAuthMode::signIn);
    auth->setEmailDraft(QStringLiteral("ada@example.com"));
    auth->setPasswordDraft(QStringLiteral("correct horse"));
    model->accountParts().account->submitProfileAuthentication();
    ASSERT_TRUE(view.waitFor([&] { return auth->hasStatusMessage(); }));
    EXPECT_EQ(auth->property("statusMessage"), QVariant(reason));
}

} // namespace
} // namespace plumora
