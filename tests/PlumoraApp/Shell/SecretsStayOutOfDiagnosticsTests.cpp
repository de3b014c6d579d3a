#include "PlumoraApp/Shell/DiagnosticsStartup.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace plumora;

namespace {

const QByteArray kFileKey = "sk-canary-file-7f3a";
const QByteArray kStoredSecret = "sk-canary-store-91c2";

// A launch's start-up steps that touch secrets, journaled as the app journals them, then the
// user's export: nothing the secret store holds or the key move carried may be in the archive.
class SecretsStayOutOfDiagnostics : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(paths.applicationSupport()));
        QFile file(*PlumoraRuntimeConfig::fileURL(paths));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"elevenLabsAPIKey\": \"" + kFileKey + "\", \"postHogHost\": \"https://eu.example\"}");
    }

    QTemporaryDir m_root;
    AppPaths paths = AppPaths::underRoot(m_root.path());
    SimSecretStore secrets;
};

TEST_P(SecretsStayOutOfDiagnostics, TheExportHoldsNoSecretValue)
{
    const bool storeReachable = GetParam();
    secrets.setRawEntry(QStringLiteral("another-account"), kStoredSecret);
    secrets.setReachable(storeReachable);

    PlumoraDiagnosticsStore diagnostics(paths, nullptr);
    ASSERT_NO_THROW(diagnostics.startSession());
    const auto defaults = UserDefaults::inMemory();
    recordSecretStoreUnavailability(secrets, diagnostics, *defaults);
    const auto configuration =
        PlumoraAppConfiguration::load({}, {QStringLiteral("fablewisp")}, paths, PlumoraApplicationBundle{});
    ASSERT_EQ(configuration.runtimeConfig.elevenLabsAPIKey, QString::fromLatin1(kFileKey));
    QCoro::waitFor(moveLegacySecretsAtStartUp({QStringLiteral("fablewisp")}, paths, {}, secrets));
    diagnostics.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("lifecycle"),
                       QStringLiteral("Launched"));
    diagnostics.finishSession(QStringLiteral("applicationWillTerminate"));

    const auto entries = plumora::testing::readZipEntries(
        diagnostics.exportBundleArchive(m_root.path() + QStringLiteral("/export.zip")));
    ASSERT_FALSE(entries.empty());
    bool sawUnavailability = false;
    for (const auto& [name, data] : entries) {
        EXPECT_FALSE(data.contains(kFileKey)) << name;
        EXPECT_FALSE(data.contains(kStoredSecret)) << name;
        sawUnavailability = sawUnavailability || data.contains("The secret store is unavailable");
    }
    // The unreachable store is journaled, so the export is not empty of what matters.
    EXPECT_EQ(sawUnavailability, !storeReachable);
}

INSTANTIATE_TEST_SUITE_P(StoreReachability, SecretsStayOutOfDiagnostics, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "reachable" : "unreachable"; });

} // namespace
