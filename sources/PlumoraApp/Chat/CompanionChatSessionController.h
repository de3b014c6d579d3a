#pragma once

#include "PlumoraApp/Chat/ChatProjections.h"
#include "PlumoraApp/Chat/CompanionChatAppends.h"
#include "PlumoraApp/Chat/CompanionChatSessionState.h"
#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraApp/ShellHosts/PendingChatAppends.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <set>
#include <vector>

namespace plumora {

class Clock;
class CompanionChatStore;
class PlumoraDiagnosticsStore;
class SupabaseCompanionChatService;

// The one open conversation between the signed-in user and the active companion. The only
// place where chat lines are made: it numbers them, keeps them as the canonical list, writes
// each to the local history and (when there is one) the cloud copy without waiting, and
// projects the list into the model's turns and the desktop bubbles (its appends part writes them). Every
// change returns the new projections for the caller to store. Main thread.
//
// Loads and replies capture activeSessionToken when they begin; a newer load or a reset
// replaces it, and completions under an old token change nothing.
class CompanionChatSessionController final : public QObject, public PendingChatAppends
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // "unloaded", "loading", "ready", "failed_corrupt_data" or "failed_key_unavailable".
    Q_PROPERTY(QString sessionStateCode READ sessionStateCode NOTIFY sessionStateChanged)
    // Lines may be sent: ready, the history was unreadable and the conversation started anew, or
    // the history is locked (its key is missing) and lines are shown but not stored locally.
    Q_PROPERTY(bool isSendEnabled READ isSendEnabled NOTIFY sessionStateChanged)
    // The ready conversation came from the cloud copy.
    Q_PROPERTY(
        bool readySessionIsCloudBacked READ readySessionIsCloudBacked NOTIFY readySessionIsCloudBackedChanged)
    // The local sequence the next line gets.
    Q_PROPERTY(qint64 nextLocalSequence READ nextLocalSequence NOTIFY nextLocalSequenceChanged)
    // The number of lines in the open conversation.
    Q_PROPERTY(int messageCount READ messageCount NOTIFY canonicalMessagesChanged)
    // The conversation opened on its newest lines and the older ones are still being read.
    Q_PROPERTY(bool isLoadingOlderLines READ isLoadingOlderLines NOTIFY loadingOlderLinesChanged)

public:
    static constexpr std::size_t modelHistoryWindow = 20;
    static constexpr std::size_t displayWindow = 12;
    // Lines of each side that open a conversation: more than either window, so the first
    // projections are those of the whole history.
    static constexpr qint64 firstPageLines = 100;
    // Lines per request while the rest of the cloud copy is read.
    static constexpr qint64 olderPageLines = 500;

    // `store` and `clock` outlive the controller; `cloudStore` is null when the cloud copy is
    // switched off; `diagnostics` may be null.
    struct Parts
    {
        CompanionChatStore& store;
        SupabaseCompanionChatService* cloudStore = nullptr;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit CompanionChatSessionController(Parts parts, QObject* parent = nullptr);
    ~CompanionChatSessionController() override;

    CompanionChatStore& store() const { return m_store; }
    SupabaseCompanionChatService* cloudStore() const { return m_cloudStore; }

    const CompanionChatSessionState& sessionState() const { return m_sessionState; }
    bool readySessionIsCloudBacked() const { return m_readySessionIsCloudBacked; }
    // The open conversation, oldest first.
    const std::vector<PersistedChatMessage>& canonicalMessages() const { return m_canonicalMessages; }
    int messageCount() const { return int(m_canonicalMessages.size()); }
    const std::optional<QUuid>& activeSessionToken() const { return m_activeSessionToken; }
    qint64 nextLocalSequence() const { return m_nextLocalSequence; }
    // The writes of the lines to the local history and the cloud copy.
    const CompanionChatAppends& appends() const { return m_appends; }

    bool isLoadingOlderLines() const { return m_loadingOlderLines; }

    bool isSendEnabled() const;
    // Ready for exactly this user and companion, and (with a cloud copy) loaded from it.
    bool hasReadySession(const QString& userKey, const QString& companionID) const;
    QString sessionStateCode() const { return m_sessionState.code(); }

    // Opens the conversation of this user and companion on the newest lines of each side and
    // returns their projections; the older lines join the conversation afterwards, while
    // isLoadingOlderLines. Never throws; failures show in the session state. A load overtaken
    // by a newer load or a reset returns empty projections and changes nothing.
    QCoro::Task<ChatProjections> loadMessages(QString userKey, QString companionID);
    // Makes the user's line. Checks nothing: callers ask isSendEnabled first.
    ChatProjections acceptUserMessage(const QString& text, const QString& userKey,
                                      const QString& companionID);
    // Makes a line of a reply or turn ("assistant" or "tool_note") for the conversation the
    // caller began under `sessionToken`; none when the line was dropped.
    std::optional<ChatProjections> appendCanonicalMessage(const QString& content, const QString& role,
                                                          const QString& userKey, const QString& companionID,
                                                          const QUuid& sessionToken);
    // Makes an "assistant" line no reply asked for (a browser-agent report); none when dropped.
    std::optional<ChatProjections> appendBackgroundNote(const QString& content, const QString& userKey,
                                                        const QString& companionID);
    // The appends' flush: waits for the running ones, at most
    // CompanionChatAppends::flushTimeoutSeconds, after writing failed local lines again.
    QCoro::Task<> flushPendingAppends() override;
    // Closes the conversation at once: a fresh token, no lines, unloaded. Appends already
    // started are left to finish, so no line that was shown is lost.
    void clearRuntimeState();
    // Sign-out: flushes (bounded, as above), then closes the conversation.
    QCoro::Task<> flushThenClearRuntimeState();

    // The projections of the open conversation.
    ChatProjections projections() const { return project(m_canonicalMessages); }
    static ChatProjections project(const std::vector<PersistedChatMessage>& messages);

signals:
    void sessionStateChanged();
    void readySessionIsCloudBackedChanged();
    void canonicalMessagesChanged();
    void activeSessionTokenChanged();
    void nextLocalSequenceChanged();
    void loadingOlderLinesChanged();

private:
    ChatProjections createMessage(const QString& content, const QString& role, const QString& userKey,
                                  const QString& companionID);
    QUuid renewSessionToken();
    void setSessionState(CompanionChatSessionState state);
    void setReadySessionIsCloudBacked(bool value);
    void setCanonicalMessages(std::vector<PersistedChatMessage> messages);
    void setNextLocalSequence(qint64 value);
    ChatProjections adopt(std::vector<PersistedChatMessage> messages, const QString& userKey,
                          const QString& companionID, const QUuid& token, bool cloudBacked);
    void report(bool isError, const QString& code);

    // What the first page of a load left for the rest of the history.
    struct OlderLinesLoad
    {
        QString userKey;
        QString companionID;
        QUuid token;
        // The conversation came from the cloud copy, and that copy (or the local history) holds
        // more than its first page.
        bool cloudBacked = false;
        bool fromCloud = false;
        bool fromLocal = false;
        // Lines from this sequence on were made after the page opened.
        qint64 firstNewSequence = 0;
        // The ids of the cloud's first page, the local lines already sent up from it, and the
        // local page's lines that may be in the cloud copy further back.
        std::set<QUuid> cloudIDs;
        std::set<QUuid> uploaded;
        std::vector<PersistedChatMessage> deferredLocal;
    };
    void startLoadingOlderLines(OlderLinesLoad load);
    QCoro::Task<> loadOlderLines(OlderLinesLoad load);
    void setLoadingOlderLines(bool value);

    CompanionChatStore& m_store;
    SupabaseCompanionChatService* m_cloudStore;
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;

    CompanionChatSessionState m_sessionState;
    bool m_readySessionIsCloudBacked = false;
    std::vector<PersistedChatMessage> m_canonicalMessages;
    std::optional<QUuid> m_activeSessionToken;
    qint64 m_nextLocalSequence = 0;
    CompanionChatAppends m_appends;
    bool m_loadingOlderLines = false;
    // Declared after the state its routine touches, so it is cancelled first.
    SerialTask m_olderLines;
};

} // namespace plumora
