#pragma once

#include "Journeys/JourneyDesktop.h"
#include "Journeys/JourneyHands.h"
#include "Journeys/JourneyJournal.h"
#include "Journeys/JourneyScreen.h"
#include "Journeys/JourneySpeaker.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/OpenAiCompatibleModelDouble.h"

#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace plumora::testing {

class OtherProgramWindow;

using namespace std::chrono_literals;

// Upper bounds for what a person waits for; every wait ends as soon as the thing shows. A loaded
// two-core CI machine starts the program slowly, and a sign-in there (password hashing, the
// companion's scenes on software rendering) took longer than 15 s.
inline constexpr std::chrono::milliseconds launchTimeout = 60s;
inline constexpr std::chrono::milliseconds stepTimeout = 45s;

// On the settings tab with the user section closed: the integrations header, last of the
// sections, and in the open section the plus at its row's end.
inline constexpr QPoint integrationsHeaderFromTop(100, 450);
inline constexpr QPoint integrationsPlusFromTop(382, 497);

// The account every journey signs up with.
struct JourneyAccount
{
    QString displayName = QStringLiteral("Demo");
    QString email = QStringLiteral("demo@fablewisp.local");
    QString password = QStringLiteral("journey-password-42");
};

// A tray menu's rows, counted from the top, as the context menu lists them.
enum class TrayMenuRow { placement = 0, companion = 1, checkForUpdates = 2, quit = 3 };

// One journey: the real program on a desktop of its own (JourneyDesktop), in a home of its own
// that outlives its launches, with the local backend it starts itself and a loopback model
// double. The helpers are the steps a person takes and what they look at; each waits on what it
// is waiting for (a window, pixels, a journal line), bounded generously.
class Journey : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The desktop this journey runs on; a Secret Service unless overridden.
    virtual JourneyDesktop::Options desktopOptions() const { return {}; }
    // What the program's environment holds beyond the desktop's (a feature's flag, say).
    virtual QProcessEnvironment extraProgramEnvironment() const { return {}; }
    // The companions the program offers, as a configuration's allow-list names them: Mochi and
    // Tansy, whose looks and lines most journeys check (a first start would bring Zuva); none
    // offers every shipped companion, as a default install does.
    virtual std::optional<QString> offeredCompanions() const { return QStringLiteral("mochi,tansy"); }

    // Where the answers of the program's permission window stand: a desktop with no name of its
    // own orders a dialog's buttons as Qt's plain layout does, Allow left of Don't Allow at the
    // lower right (as the Screen Recording question does).
    static QPoint permissionAllowPoint(const QRect& dialog) { return dialog.bottomRight() - QPoint(170, 40); }
    static QPoint permissionDontAllowPoint(const QRect& dialog)
    {
        return dialog.bottomRight() - QPoint(70, 40);
    }

    // --- the program
    // Starts the program and waits until its start-up has finished.
    void launch();
    // Asks the program to quit as the session does (SIGTERM) and waits for a clean exit.
    void quit();
    // Asks the program to quit while the Secret Service is paused and lets the service go on
    // after `pause`: the program is still running then (it waits for what it has to store) and
    // quits cleanly once its writes are done.
    void quitWhileTheSecretServiceIsPaused(std::chrono::milliseconds pause);
    // Waits for the program to end by itself (its own Quit) and answers whether it ended cleanly,
    // with exit code 0.
    bool waitForCleanExit();
    // Sends the running program a signal, as the system or another program would, and answers
    // how it ended; none while it still runs 20 s later.
    std::optional<QProcess::ExitStatus> endWithSignal(int signalNumber);
    void relaunch();
    // Runs the program a second time while it runs, as a person does who starts it again from
    // the application menu, and waits for that second process to hand over and end.
    void launchAgainWhileRunning();
    // How long after the last launch started its tray icon showed.
    std::optional<std::chrono::milliseconds> trayShownAfterLaunch() const { return m_trayShownAfter; }
    // Whether the running program has a shared library whose file name starts with `prefix`
    // mapped (its /proc maps).
    bool programMapsLibrary(const QString& prefix) const;
    QString applicationSupport() const;
    QString localBackendDatabase() const;
    // Runs statements on the local backend's database while the program is not running.
    void changeLocalBackend(const QStringList& statements);
    // What the program has written to its output (its log lines) so far, over its launches.
    QString programOutput() const;
    // One value the local backend holds, or none; read while the program is not running.
    std::optional<QVariant> localBackendValue(const QString& statement) const;
    // The key the program files the person's state under: their account's id as the profile
    // writes it (upper case); empty without an account. Read while the program is not running.
    std::string accountUserKey() const;
    // The program's stored defaults; an empty object while the file is missing or unreadable.
    QString defaultsFile() const;
    Json readDefaults() const;
    // The program's home folder.
    QString homeFolder() const { return m_programHome; }
    // From the next launch on the program runs in `home`, as a second person's copy does on the
    // same desktop: a HOME and runtime folder of its own, the same display, session bus, keyring
    // and sound server. The journal, the defaults and the log follow it. The journey's own home
    // is homeFolder() until then. Call while the program is not running.
    void moveIntoHome(const QString& home);
    void writeDefaults(const Json& defaults) const;
    // Today as day `tutorialDay` of the quest journey with its one quest done and claimed, its
    // chest not yet opened: the journey began `tutorialDay - 1` days ago.
    void makeTodayADoneChestDay(const std::string& user, int tutorialDay) const;
    // The current launch's journal has an event from `category` whose message is `message` and
    // whose metadata holds `key` = `value`.
    bool waitForEventWith(const QString& message, const char* key, const std::string& value,
                          std::chrono::milliseconds timeout = stepTimeout);

    // --- automation
    // The lines of an automation scenario's status file so far; none while it is missing.
    static QStringList automationStatusLines(const QString& path);
    // Waits until the status file holds exactly `lines`.
    bool waitForAutomationStatus(const QString& path, const QStringList& lines,
                                 std::chrono::milliseconds timeout = stepTimeout);

    // --- the tray
    std::optional<ScreenWindow> trayIcon();
    void clickTray();
    // Opens the tray's context menu and returns it once it shows.
    std::optional<ScreenWindow> openTrayMenu();
    // Hovers a row of an open menu; a submenu row opens its submenu, which is returned.
    std::optional<ScreenWindow> hoverMenuRow(const ScreenWindow& menu, int row);
    void clickMenuRow(const ScreenWindow& menu, int row);
    // Whether a row of a checkable menu shows its tick.
    bool menuRowTicked(const ScreenWindow& menu, int row);
    void closeMenus();

    // --- the panel
    // The tray panel when it shows (the largest of the program's windows named "Fablewisp").
    std::optional<ScreenWindow> panel();
    // Clicks the tray until the panel shows and returns it.
    std::optional<ScreenWindow> openPanel();
    void closePanel();
    // Waits until the panel's place and size have held still.
    bool waitForPanelToSettle();
    // Waits until the panel is open at a height other than `height`: what a tap that turns the
    // page or opens a section has done, read before the panel settles (a loaded machine can take
    // the tap after the panel has held still for the settling's second).
    bool waitForPanelHeightOtherThan(int height);
    void clickInPanel(QPoint offset);
    // Taps `offset` in the panel and waits until more than `pixels` of the page below `pageTop`
    // changed, `ignored` (in the page) aside: a tap that turns a page and keeps the panel's
    // height, which a loaded machine can take after the panel has settled.
    bool tapInPanelUntilThePageTurns(QPoint offset, int pageTop, int pixels,
                                     const std::vector<QRect>& ignored = {});
    // A place in the open panel given across from its left and up from its bottom, as an offset
    // from its top left: where the status line above the page comes and goes, and the panel's
    // height with it, the page's lower parts keep their distance from the bottom.
    QPoint panelPointUpFromBottom(QPoint place);
    // A point inside a tab's pill in the tab bar, left of its symbol and title. The bar of a
    // signed-in user with a companion has four: Home, Daily Quests, Inventory, Settings.
    static QPoint tabPillPoint(const QRect& panel, int tab, int tabCount = 5);
    // Whether the tab's pill shows the blue of the selected tab.
    bool tabSelected(const QRect& panel, int tab);
    // Opens the panel on a tab once it holds still and answers its place once the tab's pill is
    // the selected one and `pageShows` (the panel's geometry), when given, sees its page; a click
    // lost to a busy desktop is made once more.
    std::optional<QRect> openPanelOnTab(int tab, const std::function<bool(const QRect&)>& pageShows = {});
    void typeInPanel(QPoint offset, const QString& text);
    // Which of its two forms the e-mail form is to show: as it opens, or switched to the other
    // by its second button first (the panel that opens itself at start-up shows "Sign In").
    enum class EmailForm { asShown, createAccount, signIn };
    // The e-mail form of the signed-out panel: opens it and fills it in. A panel that opened
    // itself on the companion picker gets Mochi chosen first, which leads to the form.
    void fillInEmailForm(const JourneyAccount& account, EmailForm form = EmailForm::asShown);
    // The launch opened the companion picker and nothing was chosen in it yet.
    bool companionPickerWaiting() const;
    // Chooses Mochi in the open picker and waits for the sign-in page it leads to.
    void chooseMochiInThePicker();
    // A person signed up on an earlier launch (signUpOnAnEarlierLaunch) with Mochi from the
    // picker, and the home's defaults hold the record a finished intro of `companionID` before the
    // sign-in leaves; the next launch restores the session and runs what follows the sign-in for
    // that companion.
    void signUpAfterAnIntroOf(const QString& companionID);
    // A journey chose in the picker by itself: the sign-up goes straight to the form.
    void notePickerChoiceMade() { m_pickerChosenInLaunch = m_launches; }
    void signUp(const JourneyAccount& account = {});
    // The filled-in form's "Create Account" (fillInEmailForm first).
    void pressCreateAccount();
    void signIn(const JourneyAccount& account = {});
    // The filled-in form's "Sign In" (fillInEmailForm first).
    void pressSignIn();
    // A first run up to the companion on the desktop: launch, sign up, the panel closed again.
    void signUpAndMeetTheCompanion();
    // A person who signed up on an earlier launch and chose `companionID`: before the program's
    // first start here, the account, its session and the choice are made in the home as the
    // program leaves them (the install's keys and the session in the keyring, the account in the
    // local backend's database, the companion and its finished onboarding in the defaults). The
    // next launch restores the session, as a returning person's does. For the journeys that are
    // not about the sign-up itself, which journeys of their own take through the panel.
    void signUpOnAnEarlierLaunch(const QString& companionID = QStringLiteral("mochi"));
    // That person starts the program: the launch, and their companion on the desktop.
    void returnAsASignedUpPerson(const QString& companionID = QStringLiteral("mochi"));

    // --- the settings tab
    // The signed-in settings page opens on the user section, whose editor makes the page taller
    // than a small screen leaves the panel: Log Out is below the fold and the sections below take
    // other places. A tap on the section's header closes it; this waits until the page holds.
    void closeTheSettingsUserSection();
    // The panel opened on the signed-in settings tab with its user section closed.
    void openTheSettingsWithTheUserSectionClosed();
    // Taps a closed section's header, given from the panel's top-left corner, with the other
    // sections closed, until the panel grows by the open section (a tap lost to a busy desktop is
    // made once more), and waits until the page holds.
    void openSettingsSection(QPoint headerFromTop);
    // The configurations section's header in the settings page with the sections closed.
    static constexpr QPoint configurationsHeaderFromTop{100, 402};
    // The page below the panel's header has stayed the same for 0.3 s: a scroll, a fade
    // or a section's opening has ended. Two grabs in a row were not enough: on a loaded machine
    // a scroll draws its frames further apart than the grabs, and a click then met a moving
    // page. The header plays its video all along.
    bool waitForSettingsPageToHold();

    // Picks a companion from the tray's Companion submenu by its row.
    void chooseCompanionFromTray(int row);
    // With every shipped companion offered, the sign-up meets Mochi (chosen in the picker); the
    // journeys of Zuva's own features then switch to it from the tray and wait for its scene.
    void switchToZuvaFromTheTray();
    // Clicks the tray menu's first row (to the top panel and back down).
    void togglePlacementFromTray();

    // --- chat
    // Double taps Alt and returns where the composer appeared (the pixels it added away from
    // the companion).
    std::optional<QRect> openComposer();
    void sendChatMessage(const QString& text);
    // The encrypted chunk files of the chat history, and those set aside.
    QStringList chatChunks() const;
    QStringList quarantinedChatFiles() const;
    // Starts listening to the journey's speaker, before the step that makes the companion speak.
    void listenToTheSpeaker();
    // Waits until the speaker has played the speech synthesised since listening began (the
    // clips the speech cache holds) and compares it with them: as long, within a fifth, and
    // about as loud. Silence, another sound or a clip cut short fails.
    ::testing::AssertionResult heardTheSynthesisedSpeech(std::chrono::milliseconds timeout = stepTimeout);
    // Listens for `listenFor` more: nothing was synthesised since listening began and the speaker
    // played nothing as long as a spoken line.
    ::testing::AssertionResult heardNoSpeech(std::chrono::milliseconds listenFor);
    static constexpr double shortestSpokenLineSeconds = 0.5;

    // --- realtime voice
    // Presses and lets go of the voice chord (Control with Alt), as a person starts or ends a
    // conversation.
    void pressTheVoiceChord();
    // Plays `wave` into the journey's microphone, as a person speaks into it; false when it
    // could not be played.
    bool speakIntoTheMicrophone(const QByteArray& wave);
    // The program's microphone streams on the journey's sound server (the journey's own
    // listeners aside); -1 when the server cannot be asked.
    int programRecordingStreams();
    // Waits until the speaker has played at least `seconds` of audible sound since listening
    // began.
    bool heardAtLeast(double seconds, std::chrono::milliseconds timeout = stepTimeout);

    // --- the companion
    // The band the top panel gives the companion: the top of the screen, across its middle.
    QRect topPanelBand() const;
    int companionPixelsIn(QRect area);
    // Of those, the ones brighter than a shadow or a black pill: the figure itself.
    int figurePixelsIn(QRect area);
    bool waitForFigureInTopPanel(std::chrono::milliseconds timeout = stepTimeout);
    // The companion shows in the band (drawn or as its pill) and its figure is not on the desktop.
    bool waitForCompanionInTopPanel(std::chrono::milliseconds timeout = stepTimeout);
    // The companion's figure on the desktop below the top panel's band.
    bool waitForFigureBelowTopPanel(std::chrono::milliseconds timeout = stepTimeout);
    // The pixels of the overlay that the empty desktop did not have (panel and menus aside).
    int companionPixels();
    bool companionShown();
    // Moves the pointer onto the figure, as a person's hand comes to rest on it, and answers
    // where once the overlay takes the pointer there; none when it never does.
    std::optional<QPoint> pointAtTheFigure();
    // Clicks the figure where it stands; false when the pointer never rested on it.
    bool tapTheFigure();
    // Clicks the figure lying asleep on the floor, as the intro before the sign-in leaves it;
    // false when the overlay never took the pointer there.
    bool clickTheSleepingFigure();
    // Clicks the figure `figureIn` finds (its bounds on the screen, given the overlay and the
    // floor band; empty while it is not there), once the overlay takes the pointer there.
    bool clickTheFigureLyingIn(const std::function<QRect(const ScreenWindow&, const QRect&)>& figureIn);
    // The overlay (the companion's stage) on the screen.
    QRect overlayBounds();
    // The overlay's area where the companion's pixels are.
    QRect companionBounds();
    // The same, leaving out the program's other windows (the panel, a drag's picture): the
    // figure alone while the panel is open.
    QRect figureBounds();
    // The same within `area` of the screen (below a bubble, say); read off `screenShot` (the
    // whole screen) when one is given, so it matches what else was read off it.
    QRect figureBoundsIn(QRect area, const QImage& screenShot = {});
    // The figure without what it says or the card over its head: those stand above it with a
    // little desktop between, so the figure is the lowest run of rows that show anything, a
    // shadow's few rows aside. All of it where no run is as tall as a figure.
    QRect standingFigureBounds();
    // Waits until the figure has held still for a moment and answers where it stands.
    QRect settledFigure();
    // The same, read as `standingFigureBounds`: the figure alone, without the line it says when
    // it lands (wider than the figure) or the card over its head.
    QRect settledStandingFigure();
    bool waitForCompanion(std::chrono::milliseconds timeout = stepTimeout);
    // The bounds of a reward reveal's light card (the box's or the reward's) in the middle of
    // the overlay, over the journey desktop's grey.
    QRect revealCardBounds();
    // The box waiting to be held: its card wider than `minimumWidth` and done moving in (held
    // still), so a press at its middle lands on it; empty when none came.
    QRect settledRevealBox(int minimumWidth, std::chrono::milliseconds timeout);
    // What `read` answers once it has answered the same for `heldStillFor`, so that a press lands
    // on what shows and not where it passed: a loaded machine's overlay may draw no frame between
    // two polls while what it shows still moves. None when nothing held still within `timeout`.
    static constexpr std::chrono::milliseconds heldStillFor{600};
    std::optional<QRect> heldStill(const std::function<std::optional<QRect>()>& read,
                                   std::chrono::milliseconds timeout);
    // The overlay takes clicks everywhere: its input shape covers the whole window, as it does
    // while a reveal waits. What shows is drawn before the shape follows, and a press that comes
    // in between goes to the desktop.
    bool overlayTakesEveryClick();
    // The overlay's input shape holds `point` (on the screen): a press there reaches the program.
    bool overlayTakesClickAt(QPoint point);
    // Presses at `point` and keeps the button down until the overlay has heard the press (its
    // pointer log), pressing once more if it heard none. A busy openbox can take a press on an
    // unfocused window for its own click-to-focus binding and not hand it on: the window hears
    // the pointer leave and come back for the window manager's grab, and no press. A person then
    // presses again. False when neither press reached the overlay.
    bool pressOnOverlay(QPoint point);
    QRegion overlayInputShape(const ScreenWindow& overlay);
    bool waitForCompanionGone(std::chrono::milliseconds timeout = stepTimeout);
    QImage screenshot(const QString& name);
    // Saves `image` as `name`.png beside the screenshots.
    void saveImage(const QImage& image, const QString& name);
    // After a failure: the program's windows as the server holds them, and the own pixels of
    // each window at least the panel's size, the overlay too (`name`-own-N.png).
    void describeProgramWindows(const QString& name);
    // The bounds and size of the largest 4-connected patch of set pixels, `mask` holding rows of
    // `width`.
    struct PixelPatch
    {
        QRect bounds;
        int count = 0;
    };
    static PixelPatch largestPatch(std::vector<bool> mask, int width);
    // What the screen shows in `area`: how many pixels match, and the largest patch of them.
    int countIn(QRect area, bool (*matches)(QColor));
    // Read off `screenShot` (the whole screen) when one is given.
    PixelPatch largestPatchIn(QRect area, bool (*matches)(QColor), const QImage& screenShot = {});
    // The bounds, on the screen, of the largest patch in `area` that differs from the empty
    // desktop; empty when nothing does.
    QRect largestChangedPatch(QRect area);

    // Another program's window once it is mapped and drawn: a compositor fades a new window in.
    std::optional<ScreenWindow> shownWindow(const OtherProgramWindow& window);
    // Makes `window`, with the frame the window manager put around it, part of the desktop the
    // companion's pixels differ from. Read off the frame's own pixels rather than the screen:
    // what the program draws over or beside the window meanwhile (a pill by the figure's head)
    // is no part of that desktop. False when the frame's pixels could not be read.
    bool addToTheEmptyDesktop(const ScreenWindow& window);

    // --- the program's accessibility tree (the desktop's accessibility bus on)
    // Where the program's element named `name` (a tile's label, a card's title) stands on the
    // screen: the first of that name in the tree's order; none while the program has none.
    std::optional<QRect> accessibleBounds(const QString& name);
    // Turns the wheel over `page` a notch at a time, towards the element named `name`, until it
    // stands whole within `page`, and answers where; none when it is not there or never comes.
    std::optional<QRect> scrollIntoView(const QRect& page, const QString& name);
    // The part of the open developer tab that always shows its page, whether the status line
    // above it shows or not.
    static QRect developerPageArea(const QRect& panelGeometry);
    // The open developer tab's tile, switch or card named `name` turned into view: where it
    // stands on the screen; none when the tab has no such thing.
    std::optional<QRect> devItemInView(const QString& name);
    // Turns the tile or card named `name` into view and taps its middle; false when it never
    // showed.
    bool tapDevItem(const QString& name);

    // --- the program's own time
    // Moves the running program's clock on by `by` at once, as the program lets a developer:
    // what it would have waited for that long (a tick, a cooldown) runs now. Answers whether the
    // program confirmed the jump.
    bool jumpTheProgramsClock(std::chrono::milliseconds by);
    // Waits until `condition` holds, jumping the program's clock on by `step` whenever a short
    // real wait has not brought it: a journey about a timer of the program's (its tick, a
    // cooldown) need not sit through it. False once `timeout` of real time has passed.
    bool waitJumpingTheClock(const std::function<bool()>& condition, std::chrono::milliseconds step,
                             std::chrono::milliseconds timeout = stepTimeout);

    // --- the journal
    // A step the test takes by hand (a screensaver starting, a file changed): the journal's
    // waits look only at what happens from here on. Every helper above that acts is a step.
    void beginStep() { m_journal->beginStep(); }
    std::optional<JournalEvent> waitForEvent(const QString& category, const QString& message,
                                             std::chrono::milliseconds timeout = stepTimeout);
    // A fact of the whole launch rather than a step's outcome (how its start-up went): its
    // journal holds an event from `category` whose message contains `message`, from any time.
    bool launchJournalHas(const QString& category, const QString& message) const;

    // One action of a person's: the journal's waits look at what happened from its start. Only
    // the outermost of nested steps (a sign-up's clicks and typing) begins one, so a test holds
    // one over several helpers that make up one action (a burst of pokes).
    class Step
    {
    public:
        explicit Step(Journey& journey) : m_journey(journey)
        {
            if (m_journey.m_stepDepth++ == 0 && m_journey.m_journal)
                m_journey.m_journal->beginStep();
        }
        ~Step() { --m_journey.m_stepDepth; }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Journey& m_journey;
    };

    JourneyAccount m_account;
    // The desktop before the program first ran: what the companion's pixels differ from.
    QImage m_emptyDesktop;
    std::unique_ptr<JourneyDesktop> m_desktop;
    std::unique_ptr<JourneyScreen> m_screen;
    std::unique_ptr<JourneyHands> m_hands;
    std::unique_ptr<JourneyJournal> m_journal;
    std::unique_ptr<OpenAiCompatibleModelDouble> m_model;
    std::unique_ptr<JourneySpeaker> m_speaker;

    // The e-mail form's rows, 50 pixels apart: its fields, then its two buttons.
    static constexpr int formRowPitch = 50;
    struct FormButtons
    {
        int row = 0;                 // from the panel's top
        bool createsAccount = false; // the filled button is "Create Account"
    };
    std::optional<FormButtons> findFormButtons();

private:
    QString executable() const;
    // The clips of speech the program cached since `since`, oldest first.
    std::vector<SoundClip> synthesisedSpeechSince(const QDateTime& since) const;
    QString logPath() const;
    std::vector<QRect> coveredByOtherWindows();
    // `area` of `screenShot` (the whole screen), or of the screen now when there is none.
    QImage shownIn(QRect area, const QImage& screenShot);
    // The figure's part of each row of `area`, top to bottom (empty where the row shows nothing).
    std::vector<QRect> figureRowsIn(QRect area, const QImage& screenShot = {});
    std::vector<ScreenWindow> openMenus();
    std::optional<ScreenWindow> waitForMenuOtherThan(xcb_window_t shown);
    // Far larger than a menu or the tray icon.
    static bool isPanelSized(const ScreenWindow& window);

    QTemporaryDir m_home;
    // Where the program runs: the journey's home unless a second person's was moved into.
    QString m_programHome;
    int m_formButtonsRow = 0;
    // The launch whose companion picker had a companion chosen in it.
    int m_pickerChosenInLaunch = 0;
    QDateTime m_listeningSince;
    QProcess m_app;
    int m_launches = 0;
    int m_stepDepth = 0;
    std::optional<std::chrono::milliseconds> m_trayShownAfter;
};

} // namespace plumora::testing
