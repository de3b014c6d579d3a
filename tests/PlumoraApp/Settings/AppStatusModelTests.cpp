#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/DiagnosticsJournalReader.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class StatusLineJournal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_NO_THROW(diagnostics.startSession());
    }

    std::vector<JournalEntry> statusEntries()
    {
        std::vector<JournalEntry> entries;
        for (JournalEntry& entry : readJournal(diagnostics))
            if (entry.category == QLatin1String("status"))
                entries.push_back(std::move(entry));
        return entries;
    }

    QTemporaryDir root;
    AppPaths paths = AppPaths::underRoot(root.path());
    RecordingReportSink errorReporting;
    PlumoraDiagnosticsStore diagnostics{
        paths, &errorReporting, {.now = [] { return QDateTime::currentDateTimeUtc(); }}};
    AppStatusModel status{&diagnostics};
};

TEST_F(StatusLineJournal, StartsWithTheBootstrappingLine)
{
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Bootstrapping Fablewisp..."));
    EXPECT_FALSE(status.diagnosticsRecoveryMessage().has_value());
}

TEST_F(StatusLineJournal, AClearedLineLeavesNoEmptyEntry)
{
    status.setStatusMessage(QStringLiteral("Sent"));
    status.setStatusMessage(QString());
    status.setStatusMessage(QStringLiteral("  "));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("  "));
    const auto entries = statusEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, QStringLiteral("Sent"));
}

TEST_F(StatusLineJournal, ANewLineIsJournalledOnceAndNeverReachesErrorReporting)
{
    QSignalSpy changed(&status, &AppStatusModel::statusMessageChanged);
    // A canary: a window title in a status line must stay on this machine.
    const QString line = QStringLiteral("Watching canary-window-title-51d0");
    status.setStatusMessage(line);
    status.setStatusMessage(line);

    EXPECT_EQ(changed.count(), 1);
    const auto entries = statusEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, QStringLiteral("info"));
    EXPECT_EQ(entries[0].message, line);
    EXPECT_TRUE(entries[0].metadata.isEmpty());
    for (const auto& report : errorReporting.reports)
        EXPECT_FALSE(report.message.contains(QStringLiteral("canary"))) << report.message.toStdString();
}

TEST_F(StatusLineJournal, EachDifferentLineIsJournalledInOrder)
{
    status.setStatusMessage(QStringLiteral("one"));
    status.setStatusMessage(QStringLiteral("two"));
    status.setStatusMessage(QStringLiteral("one"));
    const auto entries = statusEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, QStringLiteral("one"));
    EXPECT_EQ(entries[1].message, QStringLiteral("two"));
    EXPECT_EQ(entries[2].message, QStringLiteral("one"));
}

TEST(StatusLine, WorksWithoutAJournal)
{
    AppStatusModel status(nullptr);
    QSignalSpy changed(&status, &AppStatusModel::statusMessageChanged);
    status.setStatusMessage(QStringLiteral("Loaded 2 companion pack(s)"));
    EXPECT_EQ(changed.count(), 1);
}

struct UpdateLineCase
{
    const char* name;
    PlumoraUpdateAvailability availability;
    const char* expectedLine; // null: the line stays as it was
};

class UpdateAvailabilityLines : public ::testing::TestWithParam<UpdateLineCase>
{
};

TEST_P(UpdateAvailabilityLines, SetTheMatchingStatusLine)
{
    AppStatusModel status(nullptr);
    status.setStatusMessage(QStringLiteral("before"));
    QSignalSpy availabilityChanged(&status, &AppStatusModel::updateAvailabilityChanged);
    status.applyUpdateAvailability(GetParam().availability);

    EXPECT_EQ(status.updateAvailability(), GetParam().availability);
    EXPECT_EQ(availabilityChanged.count(),
              GetParam().availability == PlumoraUpdateAvailability::idle() ? 0 : 1);
    const QString expected =
        GetParam().expectedLine ? QString::fromUtf8(GetParam().expectedLine) : QStringLiteral("before");
    EXPECT_EQ(status.statusMessage(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateAvailabilityLines,
    ::testing::Values(
        UpdateLineCase{"checkingByUser", PlumoraUpdateAvailability::checking(true), "Checking for updates…"},
        UpdateLineCase{"checkingInBackground", PlumoraUpdateAvailability::checking(false), nullptr},
        UpdateLineCase{"upToDateByUser", PlumoraUpdateAvailability::noUpdate(true),
                       "Fablewisp is up to date"},
        UpdateLineCase{"upToDateInBackground", PlumoraUpdateAvailability::noUpdate(false), nullptr},
        UpdateLineCase{"available", PlumoraUpdateAvailability::available(QStringLiteral("1.4.0")),
                       "Update available: Fablewisp 1.4.0"},
        UpdateLineCase{"readyToInstall", PlumoraUpdateAvailability::readyToInstall(QStringLiteral("1.4.0")),
                       "Fablewisp 1.4.0 is ready to install"},
        UpdateLineCase{"failedByUser", PlumoraUpdateAvailability::error(QStringLiteral("offline"), true),
                       "Update check failed: offline"},
        UpdateLineCase{"failedInBackground",
                       PlumoraUpdateAvailability::error(QStringLiteral("offline"), false), nullptr},
        UpdateLineCase{"idle", PlumoraUpdateAvailability::idle(), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
