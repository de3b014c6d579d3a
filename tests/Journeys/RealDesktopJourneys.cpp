// The program on the window managers people run: clicks reach the windows below the overlay
// right after start, a keyring nobody made asks for its password at most once, and the
// companion steps aside for a full-screen window.

#include "Journeys/Journey.h"
#include "Journeys/OtherProgramWindow.h"

#include "TestSupport/EventLoopWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <X11/keysym.h>

#include <array>

namespace plumora::testing {
namespace {

using WindowManager = JourneyDesktop::WindowManager;

std::string windowManagerName(const ::testing::TestParamInfo<WindowManager>& info)
{
    return info.param == WindowManager::openbox ? "underOpenbox" : "underXfwm4";
}

// The companion floor of the harness: far more than a cursor or a fading shadow.
constexpr int overlayFigureFloor = 1500;

// Where `now` differs from `before` by more than a faint shade, below the tray's strip and off a
// window's frame (`framed` around `client`), whose look follows the focus.
QRect changedArea(const QImage& before, const QImage& now, QRect framed, QRect client)
{
    constexpr int trayStrip = 30;
    constexpr int faintShade = 24;
    QRect changed;
    for (int y = trayStrip; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const QRgb a = before.pixel(x, y);
            const QRgb b = now.pixel(x, y);
            if ((client.contains(x, y) || !framed.contains(x, y)) && std::abs(qRed(a) - qRed(b)) +
                                                                             std::abs(qGreen(a) - qGreen(b)) +
                                                                             std::abs(qBlue(a) - qBlue(b)) >
                                                                         faintShade)
                changed |= QRect(x, y, 1, 1);
        }
    return changed;
}

class RealDesktopJourney : public Journey, public ::testing::WithParamInterface<WindowManager>
{
protected:
    // The companion's pixels anywhere but on `window` and its frame.
    int companionPixelsBeside(QRect window)
    {
        const QRect screen(QPoint(0, 0), m_screen->size());
        const QRect framed = window.adjusted(-30, -40, 30, 30).intersected(screen);
        const std::array<QRect, 4> beside{
            QRect(QPoint(0, 0), QPoint(screen.right(), framed.top() - 1)),
            QRect(QPoint(0, framed.bottom() + 1), screen.bottomRight()),
            QRect(QPoint(0, framed.top()), QPoint(framed.left() - 1, framed.bottom())),
            QRect(QPoint(framed.right() + 1, framed.top()), QPoint(screen.right(), framed.bottom()))};
        int pixels = 0;
        for (const QRect& each : beside)
            if (each.isValid() && !each.isEmpty())
                pixels += companionPixelsIn(each);
        return pixels;
    }

    JourneyDesktop::Options desktopOptions() const override { return {.windowManager = GetParam()}; }
};

TEST_P(RealDesktopJourney, RightAfterStartAClickReachesTheWindowBelowAndTheTrayOpensThePanel)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());
    OtherProgramWindow window(m_desktop->displayName(), "Press counter", QRect(60, 120, 640, 420),
                              qRgb(48, 96, 192));
    const auto shown = shownWindow(window);
    ASSERT_TRUE(shown) << "the window did not map";
    // The pointer rests on the tray's strip, where the companion never is, until the click.
    m_hands->moveTo(QPoint(m_screen->size().width() / 2, 4));

    // The desktop with the window and without the companion.
    const QImage beforeLaunch = m_screen->grab();

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
            return overlay && overlay->viewable;
        },
        launchTimeout))
        << "the overlay did not show";
    // The window's frame changes its look when the focus moves.
    const QRect framed = shown->geometry.adjusted(-12, -40, 12, 12);
    QRect companion;
    ASSERT_TRUE(waitUntil(
        [&] {
            companion = changedArea(beforeLaunch, m_screen->grab(), framed, shown->geometry);
            return companion.width() * companion.height() >= overlayFigureFloor;
        },
        launchTimeout))
        << "the stored session did not bring the companion";

    // Inside the window, wherever the companion is not (it may perch on the window's edge).
    companion.adjust(-40, -40, 40, 40);
    const QRect inside = shown->geometry.adjusted(30, 30, -30, -30);
    std::optional<QPoint> away;
    for (const QPoint each :
         {inside.bottomLeft(), inside.bottomRight(), inside.center(), inside.topLeft(), inside.topRight()})
        if (!away && !companion.contains(each))
            away = each;
    ASSERT_TRUE(away) << "the companion covers the whole window: " << ::testing::PrintToString(companion);
    const int pressesBefore = window.presses();
    m_hands->click(*away);
    EXPECT_TRUE(waitUntil([&] { return window.presses() > pressesBefore; }, stepTimeout))
        << "the click right after start did not reach the window below the overlay";

    ASSERT_NO_FATAL_FAILURE(clickTray());
    // The signed-in panel opens small while its pages load: any window of the program's wider
    // than a menu.
    const auto icon = trayIcon();
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
                if (each.viewable && each.instance == "fablewisp" && each.geometry.width() >= 300 &&
                    (!icon || each.id != icon->id))
                    return true;
            return false;
        },
        stepTimeout))
        << "a click on the tray icon did not open the panel";
}

TEST_P(RealDesktopJourney, TheCompanionStepsAsideForAFullScreenWindowAndComesBackAfter)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const QRect companion = companionBounds();
    ASSERT_FALSE(companion.isEmpty());
    const QRgb playerColour = qRgb(40, 128, 64);
    OtherProgramWindow player(m_desktop->displayName(), "Video player",
                              cornerAwayFrom(companion, m_screen->size(), QSize(200, 140)), playerColour);
    const auto placed = shownWindow(player);
    ASSERT_TRUE(placed) << "the player did not map";

    player.setFullscreen(true);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto shown = shownWindow(player);
            return shown && shown->geometry == QRect(QPoint(0, 0), m_screen->size());
        },
        stepTimeout))
        << "the window manager did not make the player full screen";
    // Where the companion was, the player's own colour, every pixel of it.
    const auto showsThePlayer = [&] {
        const QImage now = m_screen->grab(companion);
        QImage player(now.size(), QImage::Format_RGB32);
        player.fill(playerColour);
        return changedPixels(player, now) == 0;
    };
    EXPECT_TRUE(waitUntil(showsThePlayer, stepTimeout))
        << "the companion is still drawn over the full-screen window";
    // Stepped aside, not merely covered: a window manager that keeps the overlay's layer above a
    // full-screen window would show it again at the next restack.
    EXPECT_TRUE(waitUntil([&] { return !m_screen->largestViewable("Fablewisp Overlay"); }, stepTimeout))
        << "the overlay stays mapped over the full-screen window";

    player.setFullscreen(false);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto shown = shownWindow(player);
            return shown && shown->geometry.width() < m_screen->size().width();
        },
        stepTimeout))
        << "the player did not leave full screen";
    // The companion is back, wherever it has walked meanwhile; the player is in its corner again.
    EXPECT_TRUE(
        waitUntil([&] { return companionPixelsBeside(placed->geometry) >= overlayFigureFloor; }, stepTimeout))
        << "the companion did not come back after the player left full screen";
}

INSTANTIATE_TEST_SUITE_P(Journeys, RealDesktopJourney,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4), windowManagerName);

// The CreateCollection calls made on a bus, as its monitor sees them: each one is the keyring's
// "Choose password for new keyring" prompt.
class KeyringCreationCalls
{
public:
    explicit KeyringCreationCalls(const QString& busAddress) : m_busAddress(busAddress)
    {
        m_monitor.setProcessChannelMode(QProcess::SeparateChannels);
        m_monitor.start(QStringLiteral("dbus-monitor"),
                        {QStringLiteral("--address"), busAddress,
                         QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Service',"
                                        "member='CreateCollection'"),
                         QStringLiteral("type='signal',interface='%1'").arg(probeInterface)});
    }
    ~KeyringCreationCalls()
    {
        m_monitor.kill();
        m_monitor.waitForFinished();
        QDBusConnection::disconnectFromBus(probeConnection);
    }
    KeyringCreationCalls(const KeyringCreationCalls&) = delete;
    KeyringCreationCalls& operator=(const KeyringCreationCalls&) = delete;

    // The monitor is watching: a probe signal sent on the bus shows in its output. A started
    // process has not yet told the bus what to forward, and a call made before that goes uncounted.
    bool watching()
    {
        if (!m_monitor.waitForStarted())
            return false;
        QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, probeConnection);
        if (!bus.isConnected())
            return false;
        return waitUntil(
            [&] {
                if (readOutput().contains(QStringLiteral("member=Watching")))
                    return true;
                bus.send(QDBusMessage::createSignal(QStringLiteral("/"), probeInterface,
                                                    QStringLiteral("Watching")));
                return false;
            },
            stepTimeout);
    }

    int count() { return static_cast<int>(readOutput().count(QStringLiteral("member=CreateCollection"))); }

private:
    static inline const QString probeInterface = QStringLiteral("com.plumora.journeys.MonitorProbe");
    static inline const QString probeConnection = QStringLiteral("keyring-creation-calls-probe");

    const QString& readOutput()
    {
        m_seen += QString::fromUtf8(m_monitor.readAllStandardOutput());
        return m_seen;
    }

    QString m_busAddress;
    QProcess m_monitor;
    QString m_seen;
};

// gnome-keyring on the bus, but nobody made a login keyring: there is no default collection.
// The person cancels each "Choose password for new keyring" prompt as soon as it shows.
class NoLoginKeyringJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.loginKeyring = false}; }

    void SetUp() override
    {
        Journey::SetUp();
        m_cancelling.setInterval(200);
        QObject::connect(&m_cancelling, &QTimer::timeout, [this] {
            // Escape again while the prompt stays: a key that comes before the prompt takes the
            // keyboard is lost, and the prompt holds the pointer until it goes.
            const auto prompt = keyringPrompt();
            if (!prompt)
                return;
            if (prompt->id != m_lastPrompt) {
                m_lastPrompt = prompt->id;
                ++m_promptsCancelled;
            }
            m_hands->tap(XK_Escape);
        });
        m_cancelling.start();
    }

    // The prompter's dialog, when it shows; its leader window is 10 pixels square and unmapped.
    std::optional<ScreenWindow> keyringPrompt()
    {
        for (const ScreenWindow& each : m_screen->windowsOf("gcr-prompter"))
            if (each.viewable && each.geometry.width() > 100)
                return each;
        return std::nullopt;
    }

    bool sessionInTheFile() const
    {
        QFile file(applicationSupport() + QStringLiteral("/secrets.json"));
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("com.plumora.fablewisp.auth");
    }

    int m_promptsCancelled = 0;

private:
    QTimer m_cancelling;
    xcb_window_t m_lastPrompt = XCB_WINDOW_NONE;
};

TEST_F(NoLoginKeyringJourney, AsksForANewKeyringOnceAndKeepsThePersonSignedInThroughThePrivateFile)
{
    KeyringCreationCalls calls(m_desktop->busAddress());
    ASSERT_TRUE(calls.watching()) << "dbus-monitor did not start watching the bus";
    ASSERT_NO_FATAL_FAILURE(launch());
    // The launch asks for the keyring; the person cancels that prompt before anything else, as
    // it holds the keyboard and the pointer until it goes: a click on the tray before then is
    // lost.
    ASSERT_TRUE(waitUntil(
        [&] { return m_promptsCancelled > 0 && !keyringPrompt() && !m_screen->inputHeldByAnotherProgram(); },
        stepTimeout))
        << "the keyring's prompt did not come, or did not go when cancelled";
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    ASSERT_TRUE(waitUntil([&] { return sessionInTheFile(); }, stepTimeout))
        << "the session did not go to the private file";
    EXPECT_EQ(calls.count(), 1) << "the first launch did not ask for a keyring exactly once";
    EXPECT_EQ(m_promptsCancelled, 1);
    const QFileInfo secrets(applicationSupport() + QStringLiteral("/secrets.json"));
    constexpr QFileDevice::Permissions othersAndGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                        QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                        QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(secrets.permissions() & othersAndGroup) << "the private file is readable by others";
    EXPECT_TRUE(launchJournalHas(QStringLiteral("secrets"), QStringLiteral("secret_store_fallback_file")))
        << "the journal does not say the secrets went to the file";
    closePanel();
    ASSERT_TRUE(waitForCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());

    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(waitForCompanion(launchTimeout)) << "the person is not signed in at the second launch";
    EXPECT_TRUE(waitForEvent(QStringLiteral("secrets"), QStringLiteral("secret_store_fallback_file")))
        << "the second launch did not take the session from the file";
    EXPECT_EQ(calls.count(), 1) << "the second launch asked for a new keyring again";
    EXPECT_EQ(m_promptsCancelled, 1) << "a keyring prompt showed at the second launch";
}

} // namespace
} // namespace plumora::testing
