#pragma once

#include "PlumoraApp/Chat/ChatHistoryDisk.h"
#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plumora::testing {

// A line of the conversation as the controller would make it.
inline PersistedChatMessage chatLine(qint64 sequence, QString content = {},
                                     QString role = QStringLiteral("user"),
                                     QString userKey = QStringLiteral("user-1"),
                                     QString companionID = QStringLiteral("vavad"))
{
    PersistedChatMessage message;
    message.id = QUuid::createUuid();
    message.companionID = std::move(companionID);
    message.userKey = std::move(userKey);
    message.localSequence = sequence;
    message.role = std::move(role);
    message.content = content.isEmpty() ? QStringLiteral("line %1").arg(sequence) : std::move(content);
    message.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42), Qt::UTC).addSecs(sequence);
    return message;
}

// Holds coroutines until the test lets them go, first come first served.
class ManualGate
{
public:
    class Awaiter
    {
    public:
        explicit Awaiter(ManualGate& gate) : m_gate(gate) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { m_gate.m_waiting.push_back(handle); }
        void await_resume() const noexcept {}

    private:
        ManualGate& m_gate;
    };

    Awaiter wait() { return Awaiter(*this); }
    std::size_t waiting() const { return m_waiting.size(); }
    void releaseFirst()
    {
        const auto handle = m_waiting.front();
        m_waiting.pop_front();
        handle.resume();
    }
    void releaseLast()
    {
        const auto handle = m_waiting.back();
        m_waiting.pop_back();
        handle.resume();
    }
    void releaseAll()
    {
        while (!m_waiting.empty())
            releaseFirst();
    }

private:
    std::deque<std::coroutine_handle<>> m_waiting;
};

// Keeps the codes the chat reports, from any thread.
class ChatReportSink final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>&) override
    {
        std::lock_guard guard(m_lock);
        m_events.push_back({level, category + u'/' + message});
    }
    // "chat/<code>" entries, in order.
    std::vector<QString> codes() const
    {
        std::lock_guard guard(m_lock);
        std::vector<QString> codes;
        for (const auto& event : m_events)
            codes.push_back(event.second);
        return codes;
    }
    std::size_t count(const QString& code) const
    {
        const auto all = codes();
        return std::size_t(std::count(all.begin(), all.end(), QStringLiteral("chat/") + code));
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<PlumoraDiagnosticsLogLevel, QString>> m_events;
};

// The encrypted history in a temporary home, over the Sim secret store; what the history
// reports reaches `reports`.
class ChatHistoryFixture
{
public:
    ChatHistoryFixture()
        : diagnostics(AppPaths::underRoot(journal.path()), &reports),
          disk(std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport(), &diagnostics)),
          keychain({.secrets = secrets}), store({.disk = disk, .keychain = keychain, .clock = clock})
    {
    }

    QString safeID(const QString& userKey = QStringLiteral("user-1"))
    {
        return *waitForTaskResult(keychain.safeDirectoryID(userKey));
    }
    QString chunksFolder(const QString& companionID = QStringLiteral("vavad"),
                         const QString& userKey = QStringLiteral("user-1"))
    {
        return disk->chunksFolder(safeID(userKey), companionID);
    }
    QString quarantineFolder(const QString& companionID = QStringLiteral("vavad"),
                             const QString& userKey = QStringLiteral("user-1"))
    {
        return disk->quarantineFolder(safeID(userKey), companionID);
    }
    // Every file under the history and quarantine roots, relative to the home.
    QStringList allFiles() const;

    void append(const PersistedChatMessage& message)
    {
        waitForTask(store.appendMessage(message, message.userKey, message.companionID));
    }
    std::vector<PersistedChatMessage> load(const QString& companionID = QStringLiteral("vavad"),
                                           std::optional<qint64> limit = std::nullopt,
                                           const QString& userKey = QStringLiteral("user-1"))
    {
        return waitForTaskResult(store.loadMessages(userKey, companionID, limit));
    }
    // A fresh store over a fresh disk of the same folders, as after a restart.
    std::vector<PersistedChatMessage> loadAfterRestart(const QString& companionID = QStringLiteral("vavad"),
                                                       std::optional<qint64> limit = std::nullopt)
    {
        ChatHistoryKeychain freshKeychain({.secrets = secrets});
        LocalCompanionChatStore fresh(
            {.disk = std::make_shared<ChatHistoryDisk>(home.paths().applicationSupport(), &diagnostics),
             .keychain = freshKeychain,
             .clock = clock});
        return waitForTaskResult(fresh.loadMessages(QStringLiteral("user-1"), companionID, limit));
    }

    TemporaryHome home;
    VirtualClock clock;
    SimSecretStore secrets;
    QTemporaryDir journal;
    ChatReportSink reports;
    PlumoraDiagnosticsStore diagnostics;
    std::shared_ptr<ChatHistoryDisk> disk;
    ChatHistoryKeychain keychain;
    LocalCompanionChatStore store;
};

inline QStringList ChatHistoryFixture::allFiles() const
{
    QStringList files;
    const QDir root(home.paths().applicationSupport());
    for (const QString& folder :
         {QStringLiteral("chat-history"), QStringLiteral("chat-history-quarantine")}) {
        QDir dir(root.filePath(folder));
        if (!dir.exists())
            continue;
        std::function<void(const QString&)> walk = [&](const QString& path) {
            for (const QFileInfo& entry :
                 QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                if (entry.isDir())
                    walk(entry.filePath());
                else
                    files << root.relativeFilePath(entry.filePath());
            }
        };
        walk(dir.path());
    }
    return files;
}

} // namespace plumora::testing
