#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <X11/keysym.h>

#include <algorithm>

namespace plumora::testing {

namespace {

// The companion covers far more than this; a cursor, a tooltip or a fading shadow far less.
constexpr int companionPixelFloor = 1500;
// The panel is far larger than a menu or the tray icon; the signed-in panel with an empty home
// page is about 160 pixels high.
constexpr QSize panelMinimum(300, 140);
// Qt's menus on this desktop: rows 22 pixels high, the first centred 10 pixels below the top,
// the tick's box centred 14 pixels from the left.
constexpr int menuRowHeight = 22;
constexpr int menuFirstRowCentre = 10;
constexpr int menuTickCentre = 14;

bool isPanelSized(const ScreenWindow& window)
{
    return window.geometry.width() >= panelMinimum.width() &&
           window.geometry.height() >= panelMinimum.height();
}

} // namespace

void Journey::SetUp()
{
    const QStringList missing = JourneyDesktop::missingPrograms(desktopOptions());
    ASSERT_TRUE(missing.isEmpty()) << "install the Debian packages "
                                   << missing.join(QLatin1Char(' ')).toStdString()
                                   << " (tools/install-deps.sh)";
    ASSERT_TRUE(QFileInfo(executable()).isExecutable())
        << "build the fablewisp target: " << executable().toStdString();
    ASSERT_TRUE(m_home.isValid());
    ASSERT_TRUE(QDir().mkpath(m_home.path() + QStringLiteral("/runtime")));
    QFile::setPermissions(m_home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_desktop = std::make_unique<JourneyDesktop>();
    QString error;
    ASSERT_TRUE(m_desktop->start(desktopOptions(), m_home.path(), &error)) << error.toStdString();
    m_screen = std::make_unique<JourneyScreen>(m_desktop->displayName());
    m_hands = std::make_unique<JourneyHands>(m_desktop->displayName());
    ASSERT_TRUE(m_screen->isValid() && m_hands->isValid());
    m_journal = std::make_unique<JourneyJournal>(applicationSupport());
    m_model = std::make_unique<OpenAiCompatibleModelDouble>();
    // The pointer rests away from where the companion and the panel appear.
    m_hands->moveTo(QPoint(m_screen->size().width() / 2, m_screen->size().height() / 2));
    m_emptyDesktop = m_screen->grab();
}

void Journey::TearDown()
{
    if (HasFailure() && m_screen) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') +
                             QString::fromLatin1(test->name());
        screenshot(QString(name).replace(QLatin1Char('/'), QLatin1Char('-')));
    }
    if (m_app.state() != QProcess::NotRunning) {
        m_app.kill();
        m_app.waitForFinished();
    }
    if (HasFailure()) {
        if (m_journal)
            std::fprintf(stderr, "The journal of the last launch:\n%s\n", qPrintable(m_journal->describe()));
        QFile log(logPath());
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray text = log.readAll();
            std::fprintf(stderr, "fablewisp's output (last part):\n%s\n", text.right(12000).constData());
        }
    }
}

QString Journey::executable() const
{
    // Test programs and the program share the build's bin folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fablewisp");
}

QString Journey::logPath() const
{
    return m_home.path() + QStringLiteral("/fablewisp.log");
}

QString Journey::applicationSupport() const
{
    return m_home.path() + QStringLiteral("/.local/share/Fablewisp");
}

QString Journey::localBackendDatabase() const
{
    return applicationSupport() + QStringLiteral("/local-backend.sqlite3");
}

void Journey::launch()
{
    QProcessEnvironment environment = m_desktop->environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path() + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("PLUMORA_CHAT_MODEL_URL"), m_model->v1Url().toString());
    environment.insert(QStringLiteral("PLUMORA_CHAT_MODEL"), QStringLiteral("local-model"));
    environment.remove(QStringLiteral("SUPABASE_URL"));
    const QProcessEnvironment extra = extraProgramEnvironment();
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    m_app.setProcessEnvironment(environment);
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    m_app.setStandardOutputFile(logPath(), QIODevice::Append);
    const qsizetype sessionsBefore = m_journal->sessions().size();
    m_app.start(executable(), {});
    ASSERT_TRUE(m_app.waitForStarted()) << m_app.errorString().toStdString();
    ++m_launches;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (m_app.state() == QProcess::NotRunning || m_journal->sessions().size() <= sessionsBefore)
                return false;
            const auto events = m_journal->events();
            return std::any_of(events.begin(), events.end(), [](const JournalEvent& each) {
                return each.message == QStringLiteral("Bootstrap finished");
            });
        },
        launchTimeout))
        << "launch " << m_launches << " did not finish its start-up";
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); }, stepTimeout))
        << "the tray icon did not show";
}

void Journey::quit()
{
    ASSERT_NE(m_app.state(), QProcess::NotRunning) << "the program is not running";
    m_app.terminate();
    // The test's event loop runs meanwhile, so a backend served from this test answers what the
    // program still sends on its way out.
    ASSERT_TRUE(waitUntil([&] { return m_app.state() == QProcess::NotRunning; }, 20s))
        << "the program did not quit within 20 s of SIGTERM";
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
}

bool Journey::waitForCleanExit()
{
    if (!waitUntil([&] { return m_app.state() == QProcess::NotRunning; }, 20s))
        return false;
    return m_app.exitStatus() == QProcess::NormalExit && m_app.exitCode() == 0;
}

void Journey::relaunch()
{
    quit();
    launch();
}

std::optional<ScreenWindow> Journey::trayIcon()
{
    return m_screen->trayIcon("fablewisp");
}

void Journey::clickTray()
{
    const auto icon = trayIcon();
    ASSERT_TRUE(icon) << "the tray icon is not there";
    m_hands->click(icon->geometry.center());
}

std::vector<ScreenWindow> Journey::openMenus()
{
    // The program's small windows besides its tray icon: its menus.
    const auto icon = trayIcon();
    std::vector<ScreenWindow> menus;
    for (ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
        if (each.viewable && each.instance == "fablewisp" && !isPanelSized(each) &&
            (!icon || each.id != icon->id))
            menus.push_back(std::move(each));
    return menus;
}

std::optional<ScreenWindow> Journey::waitForMenuOtherThan(xcb_window_t shown)
{
    std::optional<ScreenWindow> appeared;
    waitUntil(
        [&] {
            for (const ScreenWindow& each : openMenus())
                if (each.id != shown) {
                    appeared = each;
                    return true;
                }
            return false;
        },
        stepTimeout);
    return appeared;
}

std::optional<ScreenWindow> Journey::openTrayMenu()
{
    const auto icon = trayIcon();
    if (!icon)
        return std::nullopt;
    closeMenus();
    m_hands->click(icon->geometry.center(), 3);
    return waitForMenuOtherThan(XCB_WINDOW_NONE);
}

std::optional<ScreenWindow> Journey::hoverMenuRow(const ScreenWindow& menu, int row)
{
    m_hands->moveTo(
        QPoint(menu.geometry.center().x(), menu.geometry.top() + menuFirstRowCentre + row * menuRowHeight));
    return waitForMenuOtherThan(menu.id);
}

void Journey::clickMenuRow(const ScreenWindow& menu, int row)
{
    m_hands->click(
        QPoint(menu.geometry.center().x(), menu.geometry.top() + menuFirstRowCentre + row * menuRowHeight));
}

bool Journey::menuRowTicked(const ScreenWindow& menu, int row)
{
    // The tick is dark strokes inside the box; an empty box is light inside its border.
    const QPoint centre(menu.geometry.left() + menuTickCentre,
                        menu.geometry.top() + menuFirstRowCentre + row * menuRowHeight);
    const QImage box = m_screen->grab(QRect(centre - QPoint(3, 3), QSize(7, 7)));
    int dark = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            dark += qGray(box.pixel(x, y)) < 110 ? 1 : 0;
    return dark >= 4;
}

void Journey::closeMenus()
{
    // Escape closes the innermost menu; a click on a row has closed them all already.
    for (int attempt = 0; attempt < 3 && !openMenus().empty(); ++attempt) {
        const std::size_t open = openMenus().size();
        m_hands->tap(XK_Escape);
        waitUntil([&] { return openMenus().size() < open; }, stepTimeout);
    }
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
    if (auto open = panel())
        return open;
    clickTray();
    std::optional<ScreenWindow> open;
    waitUntil(
        [&] {
            open = panel();
            return open.has_value();
        },
        stepTimeout);
    return open;
}

void Journey::closePanel()
{
    if (!panel())
        return;
    clickTray();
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

void Journey::clickInPanel(QPoint offset)
{
    const auto open = panel();
    ASSERT_TRUE(open) << "the panel is not open";
    m_hands->click(open->geometry.topLeft() + offset);
}

void Journey::typeInPanel(QPoint offset, const QString& text)
{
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

void Journey::fillInEmailForm(const JourneyAccount& account)
{
    const auto open = openPanel();
    ASSERT_TRUE(open) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    // The signed-out panel shows the settings page, whose user section is the sign-in page: its
    // e-mail tile opens the form, and the panel grows to hold it. The status line above the page
    // may or may not show a line, so the tile is clicked where it is either way.
    const int heightBefore = open->geometry.height();
    clickInPanel(QPoint(341, 327));
    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->geometry.height() > heightBefore; }, stepTimeout))
        << "the e-mail form did not open";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_GT(panel()->geometry.height(), heightBefore) << "the e-mail form closed again";
    // The form is found by its filled button: the fields stand in rows above it, and the name
    // field is there only while the form creates an account (the filled button on the right).
    const std::optional<FormButtons> buttons = findFormButtons();
    ASSERT_TRUE(buttons) << "the e-mail form's buttons are not there";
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
    fillInEmailForm(account);
    clickInPanel(QPoint(320, m_formButtonsRow)); // "Create Account"
}

void Journey::signIn(const JourneyAccount& account)
{
    fillInEmailForm(account);
    clickInPanel(QPoint(130, m_formButtonsRow)); // "Sign In"
}

void Journey::chooseCompanionFromTray(int row)
{
    const auto menu = openTrayMenu();
    ASSERT_TRUE(menu) << "the tray's menu did not open";
    const auto companions = hoverMenuRow(*menu, static_cast<int>(TrayMenuRow::companion));
    ASSERT_TRUE(companions) << "the Companion submenu did not open";
    clickMenuRow(*companions, row);
    closeMenus();
}

void Journey::togglePlacementFromTray()
{
    const auto menu = openTrayMenu();
    ASSERT_TRUE(menu) << "the tray's menu did not open";
    clickMenuRow(*menu, static_cast<int>(TrayMenuRow::placement));
    closeMenus();
}

std::optional<QRect> Journey::openComposer()
{
    const QRect companion = companionBounds().adjusted(-40, -40, 40, 40);
    const QRect screen(QPoint(0, 0), m_screen->size());
    const QImage before = m_screen->grab();
    m_hands->doubleTap(XK_Alt_L, 120ms);
    std::vector<QRect> covered = coveredByOtherWindows();
    covered.push_back(companion);
    // The composer is a large panel; the companion's own motion is kept out above.
    constexpr int composerFloor = 20000;
    if (!waitUntil([&] { return changedPixels(before, m_screen->grab(), covered) >= composerFloor; },
                   stepTimeout))
        return std::nullopt;
    const QImage now = m_screen->grab();
    QRect bounds;
    for (int y = 0; y < now.height(); y += 2)
        for (int x = 0; x < now.width(); x += 2)
            if (!companion.contains(x, y) && changedPixels(before.copy(x, y, 1, 1), now.copy(x, y, 1, 1)) > 0)
                bounds |= QRect(x, y, 2, 2);
    return bounds.intersected(screen);
}

void Journey::sendChatMessage(const QString& text)
{
    m_hands->type(text);
    m_hands->tap(XK_Return);
}

QStringList Journey::chatChunks() const
{
    QStringList chunks;
    QDirIterator each(applicationSupport() + QStringLiteral("/chat-history"), {QStringLiteral("*.enc")},
                      QDir::Files, QDirIterator::Subdirectories);
    // Each companion's folder also holds its sealed revisions file, which is no chunk.
    while (each.hasNext()) {
        const QString path = each.next();
        if (path.contains(QStringLiteral("/chunks/")))
            chunks << path;
    }
    return chunks;
}

QStringList Journey::quarantinedChatFiles() const
{
    QStringList files;
    QDirIterator each(applicationSupport() + QStringLiteral("/chat-history-quarantine"), QDir::Files,
                      QDirIterator::Subdirectories);
    while (each.hasNext())
        files << each.next();
    return files;
}

bool Journey::waitForSoundOnNullSink(std::chrono::milliseconds timeout)
{
    // A stream on the sink while the program speaks.
    return waitUntil(
        [&] {
            QProcess list;
            list.start(QStringLiteral("pactl"),
                       {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
            return list.waitForFinished(5000) && !list.readAllStandardOutput().trimmed().isEmpty();
        },
        timeout);
}

QRect Journey::topPanelBand() const
{
    const QSize size = m_screen->size();
    // The pill the program draws there, and as deep as the panel's strut and a little more:
    // speech bubbles hang below it, a figure cut off at its side is not in it.
    return QRect(size.width() / 2 - 205, 0, 410, 40);
}

int Journey::companionPixelsIn(QRect area)
{
    std::vector<QRect> covered;
    for (const QRect& each : coveredByOtherWindows())
        if (!each.contains(area))
            covered.push_back(each.translated(-area.topLeft()));
    return changedPixels(m_emptyDesktop.copy(area), m_screen->grab(area), covered);
}

int Journey::figurePixelsIn(QRect area)
{
    const QImage before = m_emptyDesktop.copy(area);
    const QImage now = m_screen->grab(area);
    int figure = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (qGray(now.pixel(x, y)) > 150 &&
                changedPixels(before.copy(x, y, 1, 1), now.copy(x, y, 1, 1)) > 0)
                ++figure;
    return figure;
}

bool Journey::waitForFigureInTopPanel(std::chrono::milliseconds timeout)
{
    // A small figure: the band is shallow.
    return waitUntil([&] { return figurePixelsIn(topPanelBand()) >= 300; }, timeout);
}

bool Journey::waitForCompanionInTopPanel(std::chrono::milliseconds timeout)
{
    const QSize size = m_screen->size();
    const QRect below(0, topPanelBand().bottom() + 1, size.width(),
                      size.height() - topPanelBand().bottom() - 1);
    return waitUntil(
        [&] {
            return companionPixelsIn(topPanelBand()) >= 300 && figurePixelsIn(below) < companionPixelFloor;
        },
        timeout);
}

bool Journey::waitForFigureBelowTopPanel(std::chrono::milliseconds timeout)
{
    const QSize size = m_screen->size();
    const QRect below(0, topPanelBand().bottom() + 1, size.width(),
                      size.height() - topPanelBand().bottom() - 1);
    return waitUntil([&] { return figurePixelsIn(below) >= companionPixelFloor; }, timeout);
}

void Journey::changeLocalBackend(const QStringList& statements)
{
    ASSERT_EQ(m_app.state(), QProcess::NotRunning) << "the program holds its database while it runs";
    const QString connection = QStringLiteral("journey-local-backend");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(localBackendDatabase());
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        for (const QString& statement : statements) {
            QSqlQuery query(database);
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool Journey::waitForEventWith(const QString& message, const char* key, const std::string& value,
                               std::chrono::milliseconds timeout)
{
    return m_journal
        ->waitFor(
            [&](const JournalEvent& event) {
                return event.message == message && event.metadata.value(key, std::string()) == value;
            },
            timeout)
        .has_value();
}

void Journey::signUpAndMeetTheCompanion()
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
}

std::vector<QRect> Journey::coveredByOtherWindows()
{
    std::vector<QRect> covered;
    for (const ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
        if (each.viewable)
            covered.push_back(each.geometry);
    if (const auto icon = trayIcon())
        covered.push_back(icon->geometry);
    return covered;
}

int Journey::companionPixels()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    if (!overlay)
        return 0;
    const QRect area = overlay->geometry.intersected(QRect(QPoint(0, 0), m_screen->size()));
    std::vector<QRect> covered;
    for (const QRect& each : coveredByOtherWindows())
        covered.push_back(each.translated(-area.topLeft()));
    return changedPixels(m_emptyDesktop.copy(area), m_screen->grab(area), covered);
}

QRect Journey::overlayBounds()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    return overlay ? overlay->geometry.intersected(QRect(QPoint(0, 0), m_screen->size())) : QRect();
}

QRect Journey::companionBounds()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    if (!overlay)
        return {};
    const QRect area = overlay->geometry.intersected(QRect(QPoint(0, 0), m_screen->size()));
    const QImage before = m_emptyDesktop.copy(area);
    const QImage now = m_screen->grab(area);
    QRect bounds;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (changedPixels(before.copy(x, y, 1, 1), now.copy(x, y, 1, 1)) > 0)
                bounds |= QRect(area.x() + x, area.y() + y, 1, 1);
    return bounds;
}

QRect Journey::figureBounds()
{
    const QRect area = overlayBounds();
    if (area.isEmpty())
        return {};
    const std::vector<QRect> covered = coveredByOtherWindows();
    const QImage before = m_emptyDesktop.copy(area);
    const QImage now = m_screen->grab(area);
    QRect bounds;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const QPoint at(area.x() + x, area.y() + y);
            if (std::any_of(covered.begin(), covered.end(),
                            [&](const QRect& each) { return each.contains(at); }))
                continue;
            if (now.pixel(x, y) != before.pixel(x, y) &&
                changedPixels(before.copy(x, y, 1, 1), now.copy(x, y, 1, 1)) > 0)
                bounds |= QRect(at, QSize(1, 1));
        }
    return bounds;
}

bool Journey::companionShown()
{
    return companionPixels() >= companionPixelFloor;
}

bool Journey::waitForCompanion(std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return companionShown(); }, timeout);
}

bool Journey::waitForCompanionGone(std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return !companionShown(); }, timeout);
}

QImage Journey::screenshot(const QString& name)
{
    const QImage shot = m_screen->grab();
    const QString folder =
        qEnvironmentVariable("PLUMORA_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/journey-screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (shot.save(path))
        std::fprintf(stderr, "screenshot: %s\n", qPrintable(path));
    return shot;
}

std::optional<JournalEvent> Journey::waitForEvent(const QString& category, const QString& message,
                                                  std::chrono::milliseconds timeout)
{
    return m_journal->waitForMessage(message, timeout, category);
}

} // namespace plumora::testing
