#include "PlumoraApp/Desktop/Chat/DesktopChatHistorySteps.h"

#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraApp/Chat/ChatProjections.h"
#include "PlumoraApp/Chat/CompanionChatCloudTable.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionConversationHistory.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/LocalCompanionChatStore.h"
#include "PlumoraApp/Chat/MemoryService.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/DesktopInteractionLifecycle.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <QPointer>

namespace plumora {

DesktopChatHistorySteps::~DesktopChatHistorySteps()
{
    *m_alive = false;
}

void DesktopChatHistorySteps::clearDesktopChatForSignOut()
{
    DesktopChatModel& chat = m_parts.chat;
    chat.invalidateActiveConversation();
    chat.setDesktopChatDraft(QString());
    chat.clearDesktopChatAttachments();
    chat.setDesktopChatBubbles({});
    chat.clearDesktopReplyPreview(false);
    m_parts.turns.transcript().setConversationHistory({});
}

QCoro::Task<> DesktopChatHistorySteps::cancelPendingMemoryWrites()
{
    if (CompanionChatSessionController* session = m_parts.session)
        co_await session->flushThenClearRuntimeState();
    if (m_parts.memory)
        m_parts.memory->cancelPendingWrites();
}

void DesktopChatHistorySteps::clearDesktopPresenceMessage()
{
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
}

void DesktopChatHistorySteps::dismissDesktopActionMenu(bool preservingChatComposer)
{
    Q_EMIT desktopActionMenuDismissalRequested(preservingChatComposer);
}

// The first sign-in of a backend user on this machine copies the local history to the cloud,
// once: the flag is set only after the copy (or when there was nothing to copy). The copy is an
// upsert, so one cut short by the steps going away is simply made again at the next sign-in.
QCoro::Task<bool> DesktopChatHistorySteps::migrateLocalChatHistoryIfNeeded(QString stateUserKey,
                                                                           QString userID)
{
    if (m_parts.settings.featureFlags().cloudChatStorage != PlumoraFeatureAvailability::enabled ||
        !m_parts.localStore || !m_parts.cloudStore || userID.isEmpty())
        co_return false;
    const ChatMigrationService migration(m_parts.defaults);
    if (migration.isMigrationComplete(userID))
        co_return false;
    const QString completedKey = QLatin1String(ChatMigrationService::completedKeyPrefix) + userID;
    // The steps (and the defaults and stores they name) may be gone when a wait ends. The caller
    // then unwinds as from a cancelled task: its next step would use these steps too.
    const std::shared_ptr<const bool> alive = m_alive;
    const auto stopIfGone = [&alive] {
        if (!*alive)
            throw TaskCancelled();
    };
    try {
        std::vector<PersistedChatMessage> messages = co_await m_parts.localStore->allMessages(stateUserKey);
        stopIfGone();
        if (messages.empty()) {
            m_parts.defaults.setBoolean(completedKey, true);
            co_return false;
        }
        co_await m_parts.cloudStore->insertMessages(std::move(messages));
        stopIfGone();
        m_parts.defaults.setBoolean(completedKey, true);
        co_return true;
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception&) {
        stopIfGone();
        // The next sign-in tries again from the start.
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("chat-migration"),
                                        QStringLiteral("chat_migration_failed"));
    }
    co_return false;
}

bool DesktopChatHistorySteps::hasReadySession(const QString& stateUserKey, const QString& companionID) const
{
    return m_parts.session && m_parts.session->hasReadySession(stateUserKey, companionID);
}

QCoro::Task<> DesktopChatHistorySteps::loadConversation(QString stateUserKey, QString companionID,
                                                        std::function<bool()> isCurrent)
{
    CompanionChatSessionController* session = m_parts.session;
    if (!session)
        co_return;
    QPointer<DesktopChatTurnController> turns(&m_parts.turns);
    ChatProjections projections = co_await session->loadMessages(stateUserKey, companionID);
    if (!turns || (isCurrent && !isCurrent()))
        co_return;
    turns->transcript().setConversationHistory(std::move(projections.modelHistory));
    m_parts.chat.setDesktopChatBubbles(std::move(projections.displayBubbles));
}

QCoro::Task<> DesktopChatHistorySteps::flushPendingAppends()
{
    if (m_parts.session)
        co_await m_parts.session->flushPendingAppends();
}

QCoro::Task<std::optional<CompanionLoadedTranscript>>
DesktopChatHistorySteps::loadMessages(QString userKey, QString companionID)
{
    CompanionLoadedTranscript loaded;
    if (!m_parts.session) {
        loaded.history = std::make_shared<const CompanionConversationHistory>();
        co_return loaded;
    }
    ChatProjections projections = co_await m_parts.session->loadMessages(userKey, companionID);
    loaded.history = std::make_shared<const CompanionConversationHistory>(
        CompanionConversationHistory{std::move(projections.modelHistory)});
    loaded.bubbles = std::move(projections.displayBubbles);
    co_return loaded;
}

void DesktopChatHistorySteps::applyConversationHistory(
    std::shared_ptr<const CompanionConversationHistory> history)
{
    m_parts.turns.transcript().setConversationHistory(history ? history->turns
                                                              : std::vector<CompanionChatTurn>());
}

void DesktopChatHistorySteps::clearRuntimeState()
{
    if (m_parts.session)
        m_parts.session->clearRuntimeState();
    m_parts.turns.transcript().setConversationHistory({});
}

} // namespace plumora
