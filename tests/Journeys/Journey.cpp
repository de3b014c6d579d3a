#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <csignal>

namespace plumora::testing {

void Journey::SetUp()
{
    const QStringList missing = JourneyDesktop::missingPrograms(desktopOptions());
    ASSERT_TRUE(missing.isEmpty()) << "install the Debian packages "
                                   << missing.join(QLatin1Char(' ')).toStdString()
                                   << " (tools/install-deps.sh)";
    ASSERT_TRUE(QFileInfo(executable()).isExecutable())
        << "build the fablewisp target: " << executable().toStdString();
    ASSERT_TRUE(m_home.isValid());
    m_programHome = m_home.path();

    m_desktop = std::make_unique<JourneyDesktop>();
    QString error;
    ASSERT_TRUE(m_desktop->start(desktopOptions(), m_home.path(), &error)) << error.toStdString();
    m_screen = std::make_unique<JourneyScreen>(m_desktop->displayName());
    if (const auto& compositor = m_desktop->waylandCompositor())
        m_screen->grabThroughCompositor(*compositor);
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
        QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') +
                       QString::fromLatin1(test->name());
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        screenshot(name);
        describeProgramWindows(name);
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
    return m_programHome + QStringLiteral("/fablewisp.log");
}

QString Journey::applicationSupport() const
{
    return m_programHome + QStringLiteral("/.local/share/Fablewisp");
}

void Journey::moveIntoHome(const QString& home)
{
    ASSERT_EQ(m_app.state(), QProcess::NotRunning) << "the program still runs in the other home";
    m_programHome = home;
    const QString runtime = home + QStringLiteral("/runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
    m_journal = std::make_unique<JourneyJournal>(applicationSupport());
}

bool Journey::programMapsLibrary(const QString& prefix) const
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_app.processId()));
    if (m_app.processId() <= 0 || !maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = '/' + prefix.toUtf8();
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains(name))
            return true;
    return false;
}

QString Journey::localBackendDatabase() const
{
    return applicationSupport() + QStringLiteral("/local-backend.sqlite3");
}

void Journey::launch()
{
    const Step step(*this);
    QProcessEnvironment environment = m_desktop->environment();
    if (m_programHome != m_home.path()) {
        environment.insert(QStringLiteral("HOME"), m_programHome);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_programHome + QStringLiteral("/runtime"));
    }
    environment.insert(QStringLiteral("PLUMORA_CHAT_MODEL_URL"), m_model->v1Url().toString());
    environment.insert(QStringLiteral("PLUMORA_CHAT_MODEL"), QStringLiteral("local-model"));
    environment.remove(QStringLiteral("SUPABASE_URL"));
    // The journeys drive the program's time where they wait on its own timers.
    environment.insert(QStringLiteral("PLUMORA_DEVELOPER_CLOCK_JUMPS"), QStringLiteral("1"));
    if (const std::optional<QString> companions = offeredCompanions())
        environment.insert(QStringLiteral("PLUMORA_ENABLED_COMPANION_IDS"), *companions);
    // A failed journey's log then says where each press went and what the control made of it,
    // when the panel's pages changed, what kept a bubble up, how the companion moved between the
    // desktop and the notch, and whether the main thread slept, spun or kept waking through its
    // timers (with its stack then), and when: its lines carry the time.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("com.plumora.app.shell.pointer.debug=true;"
                                      "com.plumora.app.desktop.bubble.debug=true;"
                                      "com.plumora.app.placement.debug=true;"
                                      "com.plumora.app.menu.cardpresses.debug=true;"
                                      "com.plumora.app.menu.pages.debug=true;"
                                      "com.plumora.app.mainloop.debug=true;"
                                      "com.plumora.app.clock.debug=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                       QStringLiteral("%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
    const QProcessEnvironment extra = extraProgramEnvironment();
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    m_app.setProcessEnvironment(environment);
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    m_app.setStandardOutputFile(logPath(), QIODevice::Append);
    const qsizetype sessionsBefore = m_journal->sessions().size();
    m_trayShownAfter.reset();
    QElapsedTimer sinceStart;
    sinceStart.start();
    const auto noteTray = [&] {
        if (!m_trayShownAfter && trayIcon())
            m_trayShownAfter = std::chrono::milliseconds(sinceStart.elapsed());
        return m_trayShownAfter.has_value();
    };
    // As a terminal starts it, whatever the test runner itself ignores.
    m_app.setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
    m_app.start(executable(), {});
    ASSERT_TRUE(m_app.waitForStarted()) << m_app.errorString().toStdString();
    ++m_launches;
    ASSERT_TRUE(waitUntil(
        [&] {
            noteTray();
            if (m_app.state() == QProcess::NotRunning || m_journal->sessions().size() <= sessionsBefore)
                return false;
            const auto events = m_journal->events();
            return std::any_of(events.begin(), events.end(), [](const JournalEvent& each) {
                return each.message == QStringLiteral("Bootstrap finished");
            });
        },
        launchTimeout))
        << "launch " << m_launches << " did not finish its start-up";
    if (desktopOptions().trayHost) {
        ASSERT_TRUE(waitUntil(noteTray, stepTimeout)) << "the tray icon did not show";
    }
}

void Journey::quit()
{
    const Step step(*this);
    ASSERT_NE(m_app.state(), QProcess::NotRunning) << "the program is not running";
    m_app.terminate();
    // The test's event loop runs meanwhile, so a backend served from this test answers what the
    // program still sends on its way out.
    ASSERT_TRUE(waitUntil([&] { return m_app.state() == QProcess::NotRunning; }, 20s))
        << "the program did not quit within 20 s of SIGTERM";
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
}

void Journey::quitWhileTheSecretServiceIsPaused(std::chrono::milliseconds pause)
{
    const Step step(*this);
    ASSERT_NE(m_app.state(), QProcess::NotRunning) << "the program is not running";
    m_app.terminate();
    waitUntil([&] { return m_app.state() == QProcess::NotRunning; }, pause);
    const bool waited = m_app.state() != QProcess::NotRunning;
    m_desktop->resumeSecretService();
    ASSERT_TRUE(waitUntil([&] { return m_app.state() == QProcess::NotRunning; }, 20s))
        << "the program did not quit within 20 s once the Secret Service answered";
    EXPECT_TRUE(waited) << "the program quit without waiting for its pending writes";
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
}

bool Journey::waitForCleanExit()
{
    if (!waitUntil([&] { return m_app.state() == QProcess::NotRunning; }, 20s))
        return false;
    return m_app.exitStatus() == QProcess::NormalExit && m_app.exitCode() == 0;
}

std::optional<QProcess::ExitStatus> Journey::endWithSignal(int signalNumber)
{
    const Step step(*this);
    if (m_app.state() == QProcess::NotRunning)
        return std::nullopt;
    ::kill(pid_t(m_app.processId()), signalNumber);
    if (!waitUntil([&] { return m_app.state() == QProcess::NotRunning; }, 20s))
        return std::nullopt;
    return m_app.exitStatus();
}

void Journey::relaunch()
{
    quit();
    launch();
}

void Journey::launchAgainWhileRunning()
{
    const Step step(*this);
    ASSERT_NE(m_app.state(), QProcess::NotRunning) << "the program is not running";
    QProcess second;
    second.setProcessEnvironment(m_app.processEnvironment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.setStandardOutputFile(logPath(), QIODevice::Append);
    second.start(executable(), {});
    ASSERT_TRUE(second.waitForStarted()) << second.errorString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20s))
        << "the second launch did not hand over to the running program";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

QString Journey::programOutput() const
{
    QFile log(logPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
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

int Journey::countIn(QRect area, bool (*matches)(QColor))
{
    const QImage shot = m_screen->grab(area);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += matches(shot.pixelColor(x, y)) ? 1 : 0;
    return count;
}

Journey::PixelPatch Journey::largestPatchIn(QRect area, bool (*matches)(QColor), const QImage& screenShot)
{
    const QImage shot = shownIn(area, screenShot);
    const int width = shot.width();
    std::vector<bool> mask(std::size_t(width) * std::size_t(shot.height()));
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < width; ++x)
            mask[std::size_t(y) * width + x] = matches(shot.pixelColor(x, y));
    PixelPatch largest = largestPatch(std::move(mask), width);
    largest.bounds.translate(area.topLeft());
    return largest;
}

QImage Journey::shownIn(QRect area, const QImage& screenShot)
{
    return screenShot.isNull() ? m_screen->grab(area) : screenShot.copy(area);
}

Journey::PixelPatch Journey::largestPatch(std::vector<bool> mask, int width)
{
    PixelPatch largest;
    std::vector<std::size_t> pending;
    for (std::size_t start = 0; start < mask.size(); ++start) {
        if (!mask[start])
            continue;
        PixelPatch patch;
        mask[start] = false;
        pending.push_back(start);
        while (!pending.empty()) {
            const std::size_t at = pending.back();
            pending.pop_back();
            const int x = int(at % std::size_t(width));
            const int y = int(at / std::size_t(width));
            patch.bounds |= QRect(x, y, 1, 1);
            ++patch.count;
            const auto visit = [&](std::size_t next) {
                if (mask[next]) {
                    mask[next] = false;
                    pending.push_back(next);
                }
            };
            if (x > 0)
                visit(at - 1);
            if (x + 1 < width)
                visit(at + 1);
            if (at >= std::size_t(width))
                visit(at - std::size_t(width));
            if (at + std::size_t(width) < mask.size())
                visit(at + std::size_t(width));
        }
        if (patch.count > largest.count)
            largest = patch;
    }
    return largest;
}

void Journey::describeProgramWindows(const QString& name)
{
    // Whether the screen showed what the program drew: each of its windows as the server holds
    // it, and the own pixels of the panel (and the overlay) beside the composited screenshot.
    int shown = 0;
    for (const ScreenWindow& window : m_screen->windowsOf("fablewisp")) {
        std::fprintf(stderr, "window 0x%x \"%s\" %dx%d+%d+%d %s opacity %.2f\n", window.id,
                     window.name.constData(), window.geometry.width(), window.geometry.height(),
                     window.geometry.x(), window.geometry.y(), window.viewable ? "viewable" : "unmapped",
                     m_screen->opacity(window));
        if (!window.viewable)
            continue;
        QRect takesInput;
        for (const QRect& part : m_screen->inputShape(window))
            takesInput |= part;
        std::fprintf(stderr, "  takes input within %dx%d+%d+%d\n", takesInput.width(), takesInput.height(),
                     takesInput.x(), takesInput.y());
        if (!isPanelSized(window))
            continue;
        saveImage(m_screen->grabWindow(window), name + QStringLiteral("-own-%1").arg(++shown));
    }
}

QImage Journey::screenshot(const QString& name)
{
    const QImage shot = m_screen->grab();
    saveImage(shot, name);
    return shot;
}

void Journey::saveImage(const QImage& image, const QString& name)
{
    const QString folder = buildPath(QStringLiteral("journey-screenshots"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (image.save(path))
        std::fprintf(stderr, "screenshot: %s\n", qPrintable(path));
}

std::optional<JournalEvent> Journey::waitForEvent(const QString& category, const QString& message,
                                                  std::chrono::milliseconds timeout)
{
    return m_journal->waitForMessage(message, timeout, category);
}

bool Journey::launchJournalHas(const QString& category, const QString& message) const
{
    const std::vector<JournalEvent> events = m_journal->events();
    return std::any_of(events.begin(), events.end(), [&](const JournalEvent& event) {
        return event.category == category && event.message.contains(message);
    });
}

} // namespace plumora::testing
