#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

#include <X11/keysym.h>

#include <algorithm>

namespace plumora::testing {

namespace {

// The panel is far larger than a menu or the tray icon; the signed-in panel with an empty home
// page is about 160 pixels high.
constexpr QSize panelMinimum(300, 140);
// Mochi's tile in the companion picker that the panel opens on, from the panel's top-left corner:
// the first of the Snugglets' row, which stands one section lower when the Pebble Pals' row leads.
constexpr QPoint pickerMochiTile(74, 266);
constexpr QPoint pickerMochiTileUnderThePebblePals(74, 446);

} // namespace

bool Journey::isPanelSized(const ScreenWindow& window)
{
    return window.geometry.width() >= panelMinimum.width() &&
           window.geometry.height() >= panelMinimum.height();
}

std::optional<ScreenWindow> Journey::panel()
{
    std::optional<ScreenWindow> found = m_screen->largestViewable("Fablewisp");
    if (found && (found->instance != "fablewisp" || !isPanelSized(*found)))
        return std::nullopt;
    return found;
}

std::optional<ScreenWindow> Journey::openPanel()
{
    const Step step(*this);
    if (auto open = panel())
        return open;
    // A click that maps no panel at all within a while is clicked again, as a person would. The
    // program lets a second click during the fade-in go, so it cannot close what the first one
    // opened.
    for (int attempt = 0; attempt < 3 && !panel(); ++attempt) {
        clickTray();
        waitUntil([&] { return panel().has_value(); }, stepTimeout / 4);
    }
    // Shown once its fade-in ends, as a person sees it: the tray icon lets a click during the
    // fade-in go, so a close right after an open would otherwise do nothing.
    std::optional<ScreenWindow> open;
    waitUntil(
        [&] {
            open = panel();
            return open.has_value() && m_screen->opacity(*open) >= 1.0;
        },
        stepTimeout);
    return open;
}

QPoint Journey::tabPillPoint(const QRect& panel, int tab, int tabCount)
{
    // The bar spans x 20 to 428 of the panel, its buttons an equal share each, 4 apart; the point
    // is 8 inside a button's leading edge.
    const double pitch = (408.0 + 4) / tabCount;
    return panel.topLeft() + QPoint(28 + qRound(tab * pitch), 64);
}

bool Journey::tabSelected(const QRect& panel, int tab)
{
    // The selected pill is tinted blue; the bar around the others is a near-grey lilac.
    const QColor pill = m_screen->grab(QRect(tabPillPoint(panel, tab), QSize(1, 1))).pixelColor(0, 0);
    return pill.blue() - pill.red() > 30;
}

std::optional<QRect> Journey::openPanelOnTab(int tab, const std::function<bool(const QRect&)>& pageShows)
{
    // Shown is not yet settled: a click at the pill's place while the panel still grows lands
    // beside it.
    if (!openPanel() || !waitForPanelToSettle())
        return std::nullopt;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        m_hands->click(tabPillPoint(open->geometry, tab));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        if (!settled)
            return std::nullopt;
        // A click the bar missed leaves the last page up, where the click meant for the tab's page
        // would land on something else.
        const auto shows = [&] {
            return tabSelected(settled->geometry, tab) && (!pageShows || pageShows(settled->geometry));
        };
        if (waitUntil(shows, stepTimeout / 2))
            return settled->geometry;
    }
    return std::nullopt;
}

void Journey::closePanel()
{
    const Step step(*this);
    if (!panel())
        return;
    // Without a tray the panel closes as any panel does, on Escape.
    if (desktopOptions().trayHost)
        clickTray();
    else
        m_hands->tap(XK_Escape);
    waitUntil([&] { return !panel().has_value(); }, stepTimeout);
}

bool Journey::waitForPanelToSettle()
{
    // The panel takes its new size at once and moves to its new place a little later; its fields
    // take clicks where they stay once its geometry has held still for a second (a quarter of
    // that caught it between the two and the clicks landed beside the form).
    std::optional<QRect> last;
    QElapsedTimer still;
    return waitUntil(
        [&] {
            const auto now = panel();
            if (!now)
                return false;
            if (!last || *last != now->geometry) {
                last = now->geometry;
                still.start();
            }
            return still.elapsed() >= 1000;
        },
        stepTimeout);
}

bool Journey::waitForPanelHeightOtherThan(int height)
{
    return waitUntil([&] { return panel() && panel()->geometry.height() != height; }, stepTimeout);
}

void Journey::clickInPanel(QPoint offset)
{
    const Step step(*this);
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    m_hands->click(open->geometry.topLeft() + offset);
}

bool Journey::tapInPanelUntilThePageTurns(QPoint offset, int pageTop, int pixels,
                                          const std::vector<QRect>& ignored)
{
    const auto open = panel();
    if (!open)
        return false;
    const QRect page = open->geometry.adjusted(0, pageTop, 0, 0);
    const QImage before = m_screen->grab(page);
    m_hands->click(open->geometry.topLeft() + offset);
    return waitUntil([&] { return changedPixels(before, m_screen->grab(page), ignored) > pixels; },
                     stepTimeout);
}

QPoint Journey::panelPointUpFromBottom(QPoint place)
{
    const auto open = panel();
    return open ? QPoint(place.x(), open->geometry.height() - place.y()) : place;
}

void Journey::typeInPanel(QPoint offset, const QString& text)
{
    const Step step(*this);
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    // The panel takes a press on a field a little later than it arrives; keys typed before the
    // field shows its focus would land in the field before.
    const QRect field(open->geometry.topLeft() + offset - QPoint(200, 14), QSize(400, 28));
    const QImage before = m_screen->grab(field);
    m_hands->click(open->geometry.topLeft() + offset);
    ASSERT_TRUE(waitUntil([&] { return changedPixels(before, m_screen->grab(field)) > 0; }, stepTimeout))
        << "the field did not take the focus";
    // What the field holds already (the e-mail of a session that ended) is typed over.
    m_hands->chord(XK_Control_L, XK_a);
    m_hands->type(text);
}

bool Journey::companionPickerWaiting() const
{
    return m_pickerChosenInLaunch != m_launches &&
           launchJournalHas(QStringLiteral("status"), QStringLiteral("Choose a companion"));
}

void Journey::chooseMochiInThePicker()
{
    const Step step(*this);
    ASSERT_TRUE(openPanel()) << "the picker's panel is not open";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    // Every companion is offered without an allow-list.
    const std::optional<QString> offered = offeredCompanions();
    const QStringList offeredIDs = offered ? offered->split(u',') : QStringList();
    const QStringList pebblePals{QStringLiteral("vavad"), QStringLiteral("wrenlo"),
                                 QStringLiteral("quillet")};
    const bool pebblePalsLead =
        !offered || std::any_of(pebblePals.begin(), pebblePals.end(),
                                [&](const QString& id) { return offeredIDs.contains(id); });
    clickInPanel(pebblePalsLead ? pickerMochiTileUnderThePebblePals : pickerMochiTile);
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Sign in to meet Mochi")))
        << "choosing Mochi in the picker did not lead to the sign-in";
    m_pickerChosenInLaunch = m_launches;
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
}

void Journey::signUpAfterAnIntroOf(const QString& companionID)
{
    // Mochi, chosen in the picker, is the companion the sign-up brought.
    ASSERT_NO_FATAL_FAILURE(signUpOnAnEarlierLaunch(QStringLiteral("mochi")));
    Json defaults = readDefaults();
    defaults["plumora.onboarding.preAuthCompletedIntroCompanionID"] = companionID.toStdString();
    writeDefaults(defaults);
}

void Journey::fillInEmailForm(const JourneyAccount& account, EmailForm form)
{
    const Step step(*this);
    if (companionPickerWaiting()) {
        ASSERT_NO_FATAL_FAILURE(chooseMochiInThePicker());
    }
    const auto open = openPanel();
    ASSERT_TRUE(open) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    // The signed-out panel shows the settings page, whose user section is the sign-in page: its
    // e-mail tile opens the form, and the panel grows to hold it. The status line above the page
    // may or may not show a line, so the tile is clicked where it is either way.
    // Measured once settled: the panel may still grow to its page's height while it fades in.
    const int heightBefore = panel() ? panel()->geometry.height() : open->geometry.height();
    clickInPanel(QPoint(341, 327));
    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->geometry.height() > heightBefore; }, stepTimeout))
        << "the e-mail form did not open";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_GT(panel()->geometry.height(), heightBefore) << "the e-mail form closed again";
    // The form is found by its filled button: the fields stand in rows above it, and the name
    // field is there only while the form creates an account (the filled button on the right).
    // Its page is drawn a moment after the panel has its new size.
    std::optional<FormButtons> buttons;
    ASSERT_TRUE(waitUntil([&] { return (buttons = findFormButtons()).has_value(); }, stepTimeout))
        << "the e-mail form's buttons are not there";
    if (form != EmailForm::asShown && buttons->createsAccount != (form == EmailForm::createAccount)) {
        // The other form's button switches the form; the name field comes or goes above it.
        clickInPanel(QPoint(buttons->createsAccount ? 130 : 320, buttons->row));
        const bool wanted = form == EmailForm::createAccount;
        ASSERT_TRUE(waitUntil(
            [&] {
                buttons = findFormButtons();
                return buttons && buttons->createsAccount == wanted;
            },
            stepTimeout))
            << "the e-mail form did not switch";
        ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
        ASSERT_TRUE(waitUntil([&] { return (buttons = findFormButtons()).has_value(); }, stepTimeout));
    }
    m_formButtonsRow = buttons->row;
    if (buttons->createsAccount)
        typeInPanel(QPoint(220, buttons->row - 3 * formRowPitch), account.displayName);
    typeInPanel(QPoint(220, buttons->row - 2 * formRowPitch), account.email);
    typeInPanel(QPoint(220, buttons->row - formRowPitch), account.password);
}

std::optional<Journey::FormButtons> Journey::findFormButtons()
{
    const auto open = panel();
    if (!open)
        return std::nullopt;
    const QImage shot = m_screen->grab(open->geometry);
    // The filled button's blue; the panel around it is light grey and white.
    const auto isButtonBlue = [](QRgb pixel) {
        return qBlue(pixel) > 200 && qRed(pixel) < 120 && qGreen(pixel) > 110 && qGreen(pixel) < 200;
    };
    int top = -1;
    int bottom = -1;
    long xSum = 0;
    long count = 0;
    for (int y = shot.height() - 1; y >= 0; --y) {
        int inRow = 0;
        for (int x = 0; x < shot.width(); ++x)
            if (isButtonBlue(shot.pixel(x, y))) {
                ++inRow;
                xSum += x;
                ++count;
            }
        if (inRow >= 100) {
            if (bottom < 0)
                bottom = y;
            top = y;
        } else if (bottom >= 0) {
            break;
        }
    }
    if (bottom < 0 || count == 0)
        return std::nullopt;
    return FormButtons{.row = (top + bottom) / 2, .createsAccount = xSum / count > shot.width() / 2};
}

void Journey::signUp(const JourneyAccount& account)
{
    const Step step(*this);
    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(account, EmailForm::createAccount));
    pressCreateAccount();
}

void Journey::pressCreateAccount()
{
    clickInPanel(QPoint(320, m_formButtonsRow)); // "Create Account"
}

void Journey::signIn(const JourneyAccount& account)
{
    const Step step(*this);
    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(account, EmailForm::signIn));
    pressSignIn();
}

void Journey::pressSignIn()
{
    clickInPanel(QPoint(130, m_formButtonsRow)); // "Sign In"
}

void Journey::signUpAndMeetTheCompanion()
{
    const Step step(*this);
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
}

} // namespace plumora::testing
