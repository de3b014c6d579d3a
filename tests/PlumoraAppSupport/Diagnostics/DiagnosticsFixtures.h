#pragma once

// Shared by the diagnostics journal's tests: a journal in a temporary folder, a settable time
// (read on the journal's thread), and a sink that records what it was handed.

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace plumora::testing {

class RecordingReportSink : public DiagnosticsReportSink
{
public:
    struct Report
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
        std::optional<DiagnosticsMetadata> metadata;
        std::thread::id thread;
    };

    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        std::lock_guard lock(m_mutex);
        m_reports.push_back({level, category, message, metadata, std::this_thread::get_id()});
    }

    std::vector<Report> reports() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
};

class SettableTime
{
public:
    QDateTime now() const
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void set(const QDateTime& time)
    {
        std::lock_guard lock(m_mutex);
        m_now = time;
    }
    void advance(qint64 seconds)
    {
        std::lock_guard lock(m_mutex);
        m_now = m_now.addSecs(seconds);
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now = QDateTime(QDate(2026, 1, 31), QTime(9, 5, 0), Qt::UTC);
};

inline DiagnosticsAppInfo journalTestAppInfo()
{
    return DiagnosticsAppInfo{.bundleIdentifier = QStringLiteral("com.plumora.fablewisp"),
                              .bundleName = QStringLiteral("Fablewisp"),
                              .executablePath = QStringLiteral("/opt/fablewisp/bin/fablewisp"),
                              .appVersion = QStringLiteral("1.4.2"),
                              .buildVersion = QStringLiteral("87")};
}

inline DiagnosticsProcessInfo journalTestProcessInfo()
{
    return DiagnosticsProcessInfo{.processName = QStringLiteral("fablewisp"),
                                  .processIdentifier = 4242,
                                  .operatingSystemVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm)")};
}

// A journal rooted in a temporary folder, with the test's time and sink.
class JournalTest : public ::testing::Test
{
protected:
    std::unique_ptr<PlumoraDiagnosticsStore> makeStore(std::vector<QString> crashReportDirectories = {})
    {
        PlumoraDiagnosticsStore::Options options;
        options.bundleProvider = appInfo;
        options.processInfoProvider = [] { return journalTestProcessInfo(); };
        options.now = [this] { return time.now(); };
        options.diagnosticsRootOverride = root;
        options.crashReportDirectories = std::move(crashReportDirectories);
        return std::make_unique<PlumoraDiagnosticsStore>(paths, &sink, std::move(options));
    }

    QString sessionFolder(const QString& sessionID) const { return root + "/Sessions/" + sessionID; }
    QString marker() const { return root + "/current-session.json"; }

    static Json readJson(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw IoError(path, "cannot read " + path);
        return parseJson(file.readAll());
    }
    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }
    static int modeOf(const QString& path)
    {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

    QTemporaryDir dir;
    AppPaths paths = AppPaths::underRoot(dir.path());
    QString root = dir.path() + "/journal";
    SettableTime time;
    RecordingReportSink sink;
    std::function<DiagnosticsAppInfo()> appInfo = [] { return journalTestAppInfo(); };
};

} // namespace plumora::testing
