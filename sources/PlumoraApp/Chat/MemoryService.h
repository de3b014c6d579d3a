#pragma once

#include "PlumoraApp/Chat/PersistedChatMessage.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace plumora {

class BackendClient;
class Clock;
class PlumoraDiagnosticsStore;
class UserDefaults;

// Feeds the backend's long-term memory with the chat's lines in batches.
class PlumoraMemoryServicing
{
public:
    virtual ~PlumoraMemoryServicing();
    // Sends the user and companion lines after the last accepted batch once `batchSize` lines
    // have accumulated; true only when a batch was stored.
    virtual QCoro::Task<bool> submitBatchIfNeeded(qint64 snapshotSequence,
                                                  std::vector<PersistedChatMessage> messages, int batchSize,
                                                  QString userKey, QString companionID) = 0;
    // Forgets the batches in flight (sign-out); the stored marks stay.
    virtual void cancelPendingWrites() = 0;
};

// Long-term memory switched off when the model was built.
class DisabledMemoryService : public PlumoraMemoryServicing
{
public:
    QCoro::Task<bool> submitBatchIfNeeded(qint64, std::vector<PersistedChatMessage>, int, QString,
                                          QString) override;
    void cancelPendingWrites() override {}
};

// Posts one batch to "functions/v1/memory/store". Main thread.
class MemoryWriter
{
public:
    static constexpr auto functionPath = "/functions/v1/memory/store";
    // Memory and summary requests may take a minute, longer than the client's own limit.
    static constexpr std::chrono::seconds requestTimeout{60};

    // `client` is none when the backend is not configured: nothing is ever sent.
    struct Parts
    {
        std::shared_ptr<BackendClient> client;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit MemoryWriter(Parts parts);

    // True only when the backend answered 200; every failure is logged, none is thrown.
    QCoro::Task<bool> storeBatch(std::vector<PersistedChatMessage> messages);

    // {"messages": [{"role", "content"}...], "eventTimeUtc": the newest creation time (or `now`),
    // UTC with milliseconds}.
    static Json requestBody(const std::vector<PersistedChatMessage>& messages, const QDateTime& now);

private:
    std::shared_ptr<BackendClient> m_client;
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;
};

// Decides when a batch is due, per user and companion, and keeps the mark of the last accepted
// batch in the user defaults. A batch in flight holds an optimistic mark so that a call
// meanwhile does not send its lines again; a failed batch is sent again with newer lines.
class MemoryService : public PlumoraMemoryServicing
{
public:
    static constexpr auto markKeyPrefix = "plumora.memory.lastSubmittedSequence.";

    MemoryService(std::unique_ptr<MemoryWriter> writer, UserDefaults& defaults);

    QCoro::Task<bool> submitBatchIfNeeded(qint64 snapshotSequence, std::vector<PersistedChatMessage> messages,
                                          int batchSize, QString userKey, QString companionID) override;
    void cancelPendingWrites() override { m_optimisticMarks.clear(); }

    static QString markKey(const QString& userKey, const QString& companionID);

private:
    std::unique_ptr<MemoryWriter> m_writer;
    UserDefaults& m_defaults;
    std::map<QString, qint64> m_optimisticMarks;
};

} // namespace plumora
