#pragma once

#include "PlumoraApp/Chat/CompanionChatTurn.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <optional>
#include <vector>

namespace plumora {

class CompanionChatSessionController;
class CompanionSceneModel;
class DesktopChatModel;
class UserStateModel;
struct ChatProjections;

// The lines of the desktop chat: each one is stored in the conversation of the signed-in user
// and the selected companion, whose projections become the transcript's bubbles and the recent
// exchange the chat model is sent. Without a user, a companion or a session a line is only
// shown (a reply also joins the recent exchange, kept to its last 20 turns). Main thread.
class DesktopChatTranscript : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t historyWindow = 20;

    struct Parts
    {
        DesktopChatModel& chat;
        const CompanionSceneModel& scene;
        // The signed-in user's state key.
        const UserStateModel& userState;
        // None without the chat history's secrets: lines are shown but not stored.
        CompanionChatSessionController* session = nullptr;
    };

    explicit DesktopChatTranscript(Parts parts, QObject* parent = nullptr);

    // Reply text as it is shown and stored: emoji, a stock opener and display tags removed,
    // every word kept.
    static QString displayText(const QString& text);
    // The same; none when nothing remains.
    static std::optional<QString> sanitizedDisplayText(const QString& text);

    // The recent exchange the chat model is sent, oldest first.
    const std::vector<CompanionChatTurn>& conversationHistory() const { return m_conversationHistory; }
    void setConversationHistory(std::vector<CompanionChatTurn> history);
    // The stored conversation's new bubbles and recent exchange.
    void applyProjections(ChatProjections projections);

    // The user's line as sent.
    void recordUserMessage(const QString& visibleText);
    // Reply text ("assistant") in the conversation of `sessionToken`; what was shown, none when
    // nothing remains of it.
    std::optional<QString> commitSegment(const QString& text, const std::optional<QUuid>& sessionToken);
    // A running tool's note ("tool_note"); never part of the recent exchange.
    void commitToolNote(const QString& note, const std::optional<QUuid>& sessionToken);
    // `role`'s line in the conversation of `sessionToken`; a session that no longer carries the
    // token (another companion or user) takes nothing. Unstored, it is shown, and joins the
    // recent exchange when `fallbackEntersHistory`.
    void commitLine(const QString& content, const QString& role, const std::optional<QUuid>& sessionToken,
                    bool fallbackEntersHistory);
    // A line no reply asked for (a browser research report) joins the open conversation of the
    // signed-in user and the selected companion; dropped for a guest or a chat not loaded.
    void appendBackgroundNote(const QString& note);

Q_SIGNALS:
    void conversationHistoryChanged();

private:
    std::optional<QString> stateUserKey() const;
    std::optional<QString> selectedPackID() const;

    Parts m_parts;
    std::vector<CompanionChatTurn> m_conversationHistory;
};

} // namespace plumora
