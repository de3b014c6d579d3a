// What this build tells error reporting and the journal about itself, and the one-time warning
// of a missing secret service.

#include "PlumoraApp/Shell/DiagnosticsStartup.h"
#include "PlumoraApp/Shell/ReportingServices.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Updater/BuildInfo.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QString kBuild = QString::fromUtf8(BuildInfo::buildNumber);

// Sets the application's version for one test, as main does, and puts the old one back.
class WithVersion
{
public:
    explicit WithVersion(const QString& version) : m_saved(QCoreApplication::applicationVersion())
    {
        QCoreApplication::setApplicationVersion(version);
    }
    ~WithVersion() { QCoreApplication::setApplicationVersion(m_saved); }

private:
    QString m_saved;
};

TEST(ErrorReportIdentity, ReleaseIsVersionPlusBuildAndDistIsTheBuild)
{
    ASSERT_FALSE(kBuild.isEmpty());
    const WithVersion version(QStringLiteral("1.4.2"));
    PlumoraAppConfiguration configuration;
    configuration.runtimeConfig.sentryDSN = QStringLiteral("https://key@errors.example.com/42");
    RealClock clock;
    ReportingServices reporting({.configuration = configuration, .clock = clock});
    const auto& options = reporting.errorReporting().options();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->release, QStringLiteral("fablewisp@1.4.2+") + kBuild);
    EXPECT_EQ(options->distribution, kBuild);
}

class JournalIdentity : public ::testing::Test
{
protected:
    QTemporaryDir root;
    AppPaths paths = AppPaths::underRoot(root.path());
};

TEST_F(JournalIdentity, SessionStateCarriesTheApplicationIdentifierAndTheBuild)
{
    PlumoraDiagnosticsStore diagnostics(paths, nullptr, {.bundleProvider = &diagnosticsAppInfo});
    ASSERT_NO_THROW(diagnostics.startSession());
    const QDir sessions(diagnostics.diagnosticsRootURL() + QStringLiteral("/Sessions"));
    const QStringList folders = sessions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    QFile file(sessions.filePath(folders[0] + QStringLiteral("/session.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json state = parseJson(file.readAll());
    EXPECT_EQ(state.at("bundleIdentifier"), BuildInfo::applicationId);
    EXPECT_EQ(state.at("buildVersion"), kBuild.toStdString());
    diagnostics.finishSession(QStringLiteral("test"));
}

// What the journal hands error reporting.
class ReportedLevels final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString&,
                const std::optional<DiagnosticsMetadata>&) override
    {
        if (category == QLatin1String("secrets"))
            levels.push_back(level);
    }
    std::vector<PlumoraDiagnosticsLogLevel> levels;
};

// Three launches on a machine without a secret service: one warning event, then breadcrumbs.
TEST_F(JournalIdentity, AMissingSecretServiceIsWarnedOncePerInstall)
{
    const auto defaults = UserDefaults::inMemory();
    ReportedLevels reported;
    for (int launch = 0; launch < 3; ++launch) {
        PlumoraDiagnosticsStore diagnostics(paths, &reported);
        SimSecretStore secrets;
        secrets.setReachable(false);
        recordSecretStoreUnavailability(secrets, diagnostics, *defaults);
        QCoro::waitFor(secrets.stringValue(QStringLiteral("any-account")));
    }
    EXPECT_EQ(reported.levels, (std::vector<PlumoraDiagnosticsLogLevel>{PlumoraDiagnosticsLogLevel::warning,
                                                                        PlumoraDiagnosticsLogLevel::info,
                                                                        PlumoraDiagnosticsLogLevel::info}));
    EXPECT_EQ(defaults->boolean(QString::fromLatin1(secretStoreUnavailableReportedKey)), true);
}

} // namespace
} // namespace plumora
