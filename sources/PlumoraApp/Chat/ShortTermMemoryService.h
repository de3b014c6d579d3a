#pragma once

#include "PlumoraApp/Chat/PersistedChatMessage.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;
class PlumoraDiagnosticsStore;
class UserDefaults;
struct PlumoraFeatureFlags;

// Seals small texts with the chat history's key, so what the chat remembers never sits in the
// defaults file in the clear. Answers none while the key is unavailable (locked) and when a
// sealed text does not open.
class ChatSummarySeal
{
public:
    virtual ~ChatSummarySeal();
    // Makes the key ready (it may have to be read from the secret store); false while it is
    // unavailable. The synchronous calls work once this succeeded.
    virtual QCoro::Task<bool> prepare();
    virtual std::optional<QByteArray> seal(const QByteArray& plain,
                                           const QByteArray& associatedData) const = 0;
    virtual std::optional<QByteArray> open(const QByteArray& sealed,
                                           const QByteArray& associatedData) const = 0;
};

// Keeps a short written summary of the recent conversation per user and companion.
class PlumoraShortTermMemoryServicing
{
public:
    virtual ~PlumoraShortTermMemoryServicing();
    // Asks for a new summary once `windowSize` lines have come since the last one.
    virtual QCoro::Task<> summarizeIfNeeded(std::vector<PersistedChatMessage> canonicalMessages,
                                            int windowSize, QString userKey, QString companionID) = 0;
    // The stored summary; none when there is none or it cannot be opened. Main thread.
    virtual std::optional<QString> currentSummary(const QString& userKey,
                                                  const QString& companionID) const = 0;
};

// The seal over the chat history's encryption key (AES-256-GCM, the entry's key name as the
// associated data, so a sealed text moved to another entry does not open).
class ChatHistoryKeychain;
class ChatHistorySummarySeal : public ChatSummarySeal
{
public:
    explicit ChatHistorySummarySeal(ChatHistoryKeychain& keychain) : m_keychain(keychain) {}
    QCoro::Task<bool> prepare() override;
    std::optional<QByteArray> seal(const QByteArray& plain, const QByteArray& associatedData) const override;
    std::optional<QByteArray> open(const QByteArray& sealed, const QByteArray& associatedData) const override;

private:
    ChatHistoryKeychain& m_keychain;
    std::optional<QByteArray> m_key;
};

class DisabledShortTermMemoryService : public PlumoraShortTermMemoryServicing
{
public:
    QCoro::Task<> summarizeIfNeeded(std::vector<PersistedChatMessage>, int, QString, QString) override;
    std::optional<QString> currentSummary(const QString&, const QString&) const override
    {
        return std::nullopt;
    }
};

// Asks "functions/v1/ai-summarize" to summarise the oldest unsummarised user and companion
// lines (at most one window) and keeps the latest summary, sealed, with the highest sequence it
// covers. One summary at a time for the whole service; a call meanwhile does nothing. Nothing
// is sent while long-term memory is off. Main thread.
class ShortTermMemoryService : public PlumoraShortTermMemoryServicing
{
public:
    static constexpr auto functionPath = "/functions/v1/ai-summarize";
    // A summary may take a minute, longer than the client's own limit.
    static constexpr std::chrono::seconds requestTimeout{60};
    static constexpr auto markKeyPrefix = "plumora.shortTermMemory.lastSummarizedSequence.";
    static constexpr auto summaryKeyPrefix = "plumora.shortTermMemory.summary.";
    // The longest text sent, in characters.
    static constexpr qsizetype maxTextLength = 8000;

    struct Parts
    {
        // None when the backend is not configured.
        std::shared_ptr<BackendClient> client;
        UserDefaults& defaults;
        // None keeps no summary at all.
        ChatSummarySeal* seal = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // Read for every summary: none is asked for while memory is off.
        const PlumoraFeatureFlags& featureFlags;
    };

    explicit ShortTermMemoryService(Parts parts);

    QCoro::Task<> summarizeIfNeeded(std::vector<PersistedChatMessage> canonicalMessages, int windowSize,
                                    QString userKey, QString companionID) override;
    std::optional<QString> currentSummary(const QString& userKey, const QString& companionID) const override;

    bool isSummarizing() const { return m_isSummarizing; }

    // "User: ..." and "Assistant: ..." lines joined by line feeds, cut to maxTextLength characters.
    static QString conversationText(const std::vector<PersistedChatMessage>& window);

private:
    QCoro::Task<> summarize(std::vector<PersistedChatMessage> window, QString userKey, QString companionID);

    Parts m_parts;
    bool m_isSummarizing = false;
};

} // namespace plumora
