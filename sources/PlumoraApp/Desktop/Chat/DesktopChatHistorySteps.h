#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"

#include <QObject>

#include <memory>

namespace plumora {

class AppSettingsModel;
class CompanionChatCloudTable;
class CompanionChatSessionController;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopStageModel;
class LocalCompanionChatStore;
class PlumoraDiagnosticsStore;
class PlumoraMemoryServicing;
class UserDefaults;

// The desktop chat's conversation across sign-in, sign-out and companion switches: loading the
// conversation of a user and companion into the turn's history and the transcript, the one-time
// copy of a user's local history to the cloud, and the clean-up when the user leaves. Main thread.
class DesktopChatHistorySteps final : public QObject,
                                      public AccountChatSteps,
                                      public CompanionTranscriptSource
{
    Q_OBJECT

public:
    struct Parts
    {
        DesktopChatTurnController& turns;
        DesktopChatModel& chat;
        DesktopStageModel& stage;
        const AppSettingsModel& settings;
        UserDefaults& defaults;
        // None without the chat history's secrets: nothing is stored, loaded or copied.
        CompanionChatSessionController* session = nullptr;
        LocalCompanionChatStore* localStore = nullptr;
        // None while the cloud copy is off.
        CompanionChatCloudTable* cloudStore = nullptr;
        PlumoraMemoryServicing* memory = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit DesktopChatHistorySteps(Parts parts) : m_parts(parts) {}
    ~DesktopChatHistorySteps() override;
    DesktopChatHistorySteps(const DesktopChatHistorySteps&) = delete;
    DesktopChatHistorySteps& operator=(const DesktopChatHistorySteps&) = delete;

    // AccountChatSteps.
    void clearDesktopChatForSignOut() override;
    // Also writes what the conversation still holds and closes it, so nothing the user saw is
    // lost and nothing of theirs stays open.
    QCoro::Task<> cancelPendingMemoryWrites() override;
    void clearDesktopPresenceMessage() override;
    void dismissDesktopActionMenu(bool preservingChatComposer) override;
    // Throws TaskCancelled when these steps are destroyed before the copy ends.
    QCoro::Task<bool> migrateLocalChatHistoryIfNeeded(QString stateUserKey, QString userID) override;
    bool hasReadySession(const QString& stateUserKey, const QString& companionID) const override;
    QCoro::Task<> loadConversation(QString stateUserKey, QString companionID,
                                   std::function<bool()> isCurrent) override;

    // CompanionTranscriptSource.
    QCoro::Task<> flushPendingAppends() override;
    QCoro::Task<std::optional<CompanionLoadedTranscript>> loadMessages(QString userKey,
                                                                       QString companionID) override;
    void applyConversationHistory(std::shared_ptr<const CompanionConversationHistory> history) override;
    void clearRuntimeState() override;

Q_SIGNALS:
    // A sign-out closes the action menu, which belongs to the desktop interaction built after
    // these steps.
    void desktopActionMenuDismissalRequested(bool preservingChatComposer);

private:
    Parts m_parts;
    // False once destroyed, for a copy still waiting on the stores.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace plumora
