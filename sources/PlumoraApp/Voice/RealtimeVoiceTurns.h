#pragma once

#include "PlumoraApp/Voice/RealtimeTurnBuffer.h"

#include <QObject>
#include <QString>

#include <optional>

namespace plumora {

class ChatQuestContentDetection;
class Clock;
class CompanionChatNaming;
class CompanionChatSessionController;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopChatTurnController;
class PlumoraDiagnosticsStore;
class UserStateModel;

// Writes a voice conversation's transcripts into the companion's chat history in the order
// they were spoken, as the typed conversation's lines. A guest's turns are only shown. A turn
// the chat cannot take yet is shown, kept and written once the chat has loaded; one whose user
// or companion is gone by then is dropped. Main thread.
class RealtimeVoiceTurns : public QObject
{
    Q_OBJECT

public:
    struct Needs
    {
        Clock& clock;
        const UserStateModel& userState;
        const CompanionSceneModel& companionScene;
        DesktopChatModel& chat;
        // Receives the projections' model history.
        DesktopChatTurnController& turn;
        // None without the chat history's secrets: turns are deferred until dropped.
        CompanionChatSessionController* session = nullptr;
        CompanionChatNaming* naming = nullptr;
        ChatQuestContentDetection* questContent = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit RealtimeVoiceTurns(Needs needs, QObject* parent = nullptr);

    const RealtimeTurnBuffer& buffer() const { return m_buffer; }

    void beginConversation() { m_buffer.beginConversation(); }
    void appendTurn(const QString& text, bool isAgent, int turnIndex);
    // At the conversation's end: what waits for an earlier index is written now, in order.
    void flushPendingTurns();
    // Writes the deferred turns the current chat can take; the loading chat keeps them.
    void replayDeferredTurns();

private:
    void persist(const QString& text, bool isAgent);
    bool write(const QString& text, bool isAgent, const QString& userKey, const QString& companionID);
    bool writeAgent(const QString& text, const QString& userKey, const QString& companionID);
    void writeUser(const QString& text, const QString& userKey, const QString& companionID);
    void show(const QString& text, bool isAgent);
    std::optional<QString> selectedCompanionID() const;
    void record(bool dropped, const QString& companionID, bool isAgent);

    Needs m_needs;
    RealtimeTurnBuffer m_buffer;
};

} // namespace plumora
