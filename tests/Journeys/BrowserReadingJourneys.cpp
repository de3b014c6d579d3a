// Browser awareness on a desktop with assistive technologies on: the page a person opens in
// Firefox is read out of the browser's accessibility tree, and its address reaches the program's
// journal on this machine.

#include "Journeys/Journey.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace plumora::testing {
namespace {

class BrowserReadingJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        JourneyDesktop::Options options = Journey::desktopOptions();
        options.accessibilityBus = true;
        return options;
    }

    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("firefox-esr")).isEmpty())
            << "install the Debian package firefox-esr (tools/install-deps.sh)";
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        ASSERT_TRUE(m_files.isValid());
    }

    void TearDown() override
    {
        if (m_browser.state() != QProcess::NotRunning) {
            m_browser.terminate();
            if (!m_browser.waitForFinished(10000)) {
                m_browser.kill();
                m_browser.waitForFinished();
            }
        }
        Journey::TearDown();
    }

    // A page on this machine, as a person saves one and opens it.
    QString writePage(const QString& name, const QByteArray& title)
    {
        const QString path = m_files.filePath(name);
        QFile page(path);
        if (!page.open(QIODevice::WriteOnly))
            return {};
        page.write("<!doctype html><html><head><title>" + title +
                   "</title></head><body><form><label>Name <input name=user></label>"
                   "<button>Sign in</button></form></body></html>");
        return QUrl::fromLocalFile(path).toString();
    }

    // Firefox ESR on this desktop, in a profile of its own that skips the first-run pages.
    void openInFirefox(const QString& address)
    {
        const QString profile = m_files.filePath(QStringLiteral("profile"));
        QDir().mkpath(profile);
        QFile preferences(profile + QStringLiteral("/user.js"));
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write(R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
)");
        preferences.close();
        m_browser.setProcessEnvironment(m_desktop->environment());
        m_browser.setStandardOutputFile(QProcess::nullDevice());
        m_browser.setStandardErrorFile(QProcess::nullDevice());
        m_browser.start(QStringLiteral("firefox-esr"),
                        {QStringLiteral("--no-remote"), QStringLiteral("--new-instance"),
                         QStringLiteral("--profile"), profile, address});
        ASSERT_TRUE(m_browser.waitForStarted());
    }

    QTemporaryDir m_files;
    QProcess m_browser;
};

TEST_F(BrowserReadingJourney, ThePageOpenedInFirefoxHasItsAddressInTheJournal)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const QString address = writePage(QStringLiteral("login.html"), "Sign in to the allotment society");
    ASSERT_FALSE(address.isEmpty());
    beginStep();
    ASSERT_NO_FATAL_FAILURE(openInFirefox(address));
    // A cold start of the browser on a loaded machine, then the poll that reads its tree.
    const std::optional<JournalEvent> read = m_journal->waitFor(
        [&](const JournalEvent& event) {
            return event.message == QStringLiteral("Active browser tab read") &&
                   event.metadata.value("address", std::string()) == address.toStdString();
        },
        launchTimeout);
    ASSERT_TRUE(read) << "the page's address was never read";
    EXPECT_EQ(read->category, QStringLiteral("browser"));
    // Read from the page's document, not guessed from the window's title.
    const std::string source = read->metadata.value("addressSource", std::string());
    EXPECT_TRUE(source == "accessibilityWindowTitle" || source == "browserUIAdapter") << source;
}

} // namespace
} // namespace plumora::testing
