#include "PlumoraApp/Social/Community/CommunityChatController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatRules.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {
const QString kNotAvailable = QStringLiteral("Community chat is not available yet");
} // namespace

CommunityChatController::CommunityChatController(const CommunityChatControllerParts& parts, QObject* parent)
    : QObject(parent), m_state(parts.state), m_access(parts.access), m_settings(parts.settings),
      m_status(parts.status), m_relays(parts.relays), m_mentions({.clock = parts.clock,
                                                                  .access = parts.access,
                                                                  .status = parts.status,
                                                                  .chat = *this,
                                                                  .companion = parts.relays.companion,
                                                                  .notch = parts.relays.notch},
                                                                 this),
      m_lists({.state = parts.state, .access = parts.access, .chat = *this, .mentions = m_mentions}),
      m_sending({.clock = parts.clock,
                 .state = parts.state,
                 .access = parts.access,
                 .status = parts.status,
                 .lists = m_lists,
                 .service = parts.service,
                 .diagnostics = parts.diagnostics},
                this),
      m_monitor({.clock = parts.clock,
                 .random = parts.random,
                 .state = parts.state,
                 .access = parts.access,
                 .lists = m_lists,
                 .sending = m_sending,
                 .chat = *this,
                 .service = parts.service,
                 .diagnostics = parts.diagnostics},
                this)
{
}

CommunityChatController::~CommunityChatController() = default;

QList<PlumoraCommunityChatChannel> CommunityChatController::visibleCommunityChatChannels() const
{
    QList<PlumoraCommunityChatChannel> visible;
    for (const PlumoraCommunityChatChannel channel : allCases<PlumoraCommunityChatChannel>) {
        if (m_state.isCommunityChatChannelVisible(channel))
            visible.append(channel);
    }
    return visible;
}

bool CommunityChatController::communityChatPresented() const
{
    return m_relays.page.communityChatPresented();
}

void CommunityChatController::setStatusLine(const std::optional<QString>& line)
{
    m_state.setCommunityChatStatusMessage(line);
}

QString CommunityChatController::registrationGateMessage() const
{
    if (m_access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked)
        return m_access.appAccessBlockedMessage();
    return QStringLiteral("Create an account or sign in to join Global Chat and Support.");
}

QString CommunityChatController::resolvedCommunityChatStatusMessage(bool joiningIfNeeded) const
{
    return CommunityChatRules::resolvedCommunityChatStatusMessage(
        {.loading = m_state.communityChatLoading(),
         .liveConnected = m_state.communityChatLiveConnected(),
         .everSynced = m_state.communityChatLastSyncedAt().has_value(),
         .selectedChannel = m_state.communityChatSelectedChannel()},
        joiningIfNeeded);
}

void CommunityChatController::toggleCommunityChatPresentation()
{
    const QList<PlumoraCommunityChatChannel> visible = visibleCommunityChatChannels();
    if (visible.isEmpty()) {
        m_status.setStatusMessage(kNotAvailable);
        return;
    }
    const PlumoraCommunityChatChannel selected = m_state.communityChatSelectedChannel();
    const PlumoraCommunityChatChannel channel = visible.contains(selected) ? selected : visible.first();
    if (!m_access.isAuthenticated()) {
        Q_EMIT registrationGateRequested(registrationGateMessage(), false, false);
        return;
    }
    if (communityChatPresented()) {
        m_relays.page.setCommunityChatPresented(false);
        setStatusLine(std::nullopt);
        return;
    }
    m_relays.page.hideReleaseNotesAndIntegrations();
    m_state.setCommunityChatSelectedChannel(channel);
    m_relays.page.setCommunityChatPresented(true);
    m_state.setCommunityChatHasUnreadMessages(false);
    setStatusLine(resolvedCommunityChatStatusMessage(true));
    m_status.setStatusMessage(QStringLiteral("Opening community chat"));
    startCommunityChatMonitoring(false);
}

void CommunityChatController::selectCommunityChatChannel(PlumoraCommunityChatChannel channel)
{
    const QList<PlumoraCommunityChatChannel> visible = visibleCommunityChatChannels();
    if (visible.isEmpty()) {
        m_relays.page.setCommunityChatPresented(false);
        setStatusLine(std::nullopt);
        m_status.setStatusMessage(kNotAvailable);
        return;
    }
    const PlumoraCommunityChatChannel chosen = visible.contains(channel) ? channel : visible.first();
    m_state.setCommunityChatSelectedChannel(chosen);
    if (communityChatPresented())
        setStatusLine(CommunityChatRules::liveOrBrowsingText(m_state.communityChatLiveConnected(), chosen));
}

void CommunityChatController::selectCommunityChatChannel(const QString& channel)
{
    if (const auto parsed = fromRawValue<PlumoraCommunityChatChannel>(channel))
        selectCommunityChatChannel(*parsed);
}

void CommunityChatController::dismissCommunityChat(bool clearMessages)
{
    m_relays.page.setCommunityChatPresented(false);
    setStatusLine(std::nullopt);
    if (!clearMessages)
        return;
    m_state.setCommunityChatLoading(false);
    m_state.setCommunityChatSending(false);
    m_state.setCommunityChatLiveConnected(false);
    m_monitor.stop();
    m_sending.reset();
    m_state.setCommunityChatMessagesByChannel(CommunityChatMessageOrder::completedCommunityChatSnapshot({}));
    m_state.setCommunityChatHasUnreadMessages(false);
    m_state.setCommunityChatLastSyncedAt(std::nullopt);
    m_state.setCommunityChatDraft(QString());
    m_lists.forgetObserved();
    m_mentions.reset();
}

void CommunityChatController::sendCommunityChatDraft()
{
    // The routine runs detached; it checks after every wait that the controller still exists.
    submitCommunityChatMessage();
}

QList<PlumoraCommunityChatMessage>
CommunityChatController::communityChatMessages(PlumoraCommunityChatChannel channel) const
{
    const auto& lists = m_state.communityChatMessagesByChannel();
    const auto found = lists.find(channel);
    return found == lists.end() ? QList<PlumoraCommunityChatMessage>() : found->second;
}

QString CommunityChatController::communityChatDraft() const
{
    return m_state.communityChatDraft();
}

void CommunityChatController::setCommunityChatDraft(const QString& draft)
{
    m_state.setCommunityChatDraft(draft);
}

bool CommunityChatController::communityChatSending() const
{
    return m_state.communityChatSending();
}

bool CommunityChatController::isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const
{
    return m_state.isCommunityChatChannelEnabled(channel);
}

QCoro::Task<> CommunityChatController::submitCommunityChatMessage()
{
    const PlumoraCommunityChatChannel channel = m_state.communityChatSelectedChannel();
    if (!m_state.isCommunityChatChannelEnabled(channel)) {
        setStatusLine(PlumoraCommunityChatChannels::title(channel) +
                      QStringLiteral(" is not available yet."));
        co_return;
    }
    if (!m_access.isAuthenticated()) {
        Q_EMIT registrationGateRequested(registrationGateMessage(), true, false);
        co_return;
    }
    if (m_state.communityChatSending())
        co_return;
    const QString keptDraft = m_state.communityChatDraft();
    const QString body = CommunityChatRules::trimmedCommunityChatBody(keptDraft);
    if (body.isEmpty())
        co_return;
    if (CommunityChatRules::exceedsMessageLimit(body)) {
        setStatusLine(QStringLiteral("Community chat messages max out at 600 characters."));
        co_return;
    }
    const QPointer<CommunityChatController> self(this);
    const bool countsForMissions = co_await m_sending.send(keptDraft, body);
    if (self && countsForMissions)
        Q_EMIT globalChatMessageStored();
}

} // namespace plumora
