#include "PlumoraApp/Social/Community/CommunityChatController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatRules.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <algorithm>

namespace plumora {

namespace {
const QString kNotAvailable = QStringLiteral("Community chat is not available yet");
} // namespace

CommunityChatController::CommunityChatController(const CommunityChatControllerParts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_random(parts.random), m_state(parts.state),
      m_access(parts.access), m_settings(parts.settings), m_status(parts.status), m_service(parts.service),
      m_diagnostics(parts.diagnostics),
      m_mentions({.clock = parts.clock, .access = parts.access, .status = parts.status, .chat = *this}, this)
{
}

CommunityChatController::~CommunityChatController()
{
    // Dropping the live feed tells the service that nobody reads any more.
    if (m_liveFeed)
        m_liveFeed->stopReading();
    m_liveFeed.reset();
}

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
    return m_page && m_page->communityChatPresented();
}

bool CommunityChatController::isStillValid(std::uint64_t generation) const
{
    return m_generation.isCurrent(generation) && m_access.isAuthenticated();
}

bool CommunityChatController::isOwn(const PlumoraCommunityChatMessage& message) const
{
    return CommunityChatMessageOrder::isOwnMessage(message, m_access.userProfile().id);
}

void CommunityChatController::setStatusLine(const std::optional<QString>& line)
{
    m_state.setCommunityChatStatusMessage(line);
}

void CommunityChatController::report(PlumoraDiagnosticsLogLevel level, const QString& message,
                                     const std::optional<DiagnosticsMetadata>& metadata)
{
    if (m_diagnostics)
        m_diagnostics->record(level, QStringLiteral("community"), message, metadata);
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
        if (m_gate)
            m_gate->presentRegistrationGate(registrationGateMessage(), false, false);
        return;
    }
    if (communityChatPresented()) {
        m_page->setCommunityChatPresented(false);
        setStatusLine(std::nullopt);
        return;
    }
    if (m_page)
        m_page->hideReleaseNotesAndIntegrations();
    m_state.setCommunityChatSelectedChannel(channel);
    if (m_page)
        m_page->setCommunityChatPresented(true);
    m_state.setCommunityChatHasUnreadMessages(false);
    setStatusLine(resolvedCommunityChatStatusMessage(true));
    m_status.setStatusMessage(QStringLiteral("Opening community chat"));
    startCommunityChatMonitoring(false);
}

void CommunityChatController::selectCommunityChatChannel(PlumoraCommunityChatChannel channel)
{
    const QList<PlumoraCommunityChatChannel> visible = visibleCommunityChatChannels();
    if (visible.isEmpty()) {
        if (m_page)
            m_page->setCommunityChatPresented(false);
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
    if (m_page)
        m_page->setCommunityChatPresented(false);
    setStatusLine(std::nullopt);
    if (!clearMessages)
        return;
    m_state.setCommunityChatLoading(false);
    m_state.setCommunityChatSending(false);
    m_state.setCommunityChatLiveConnected(false);
    m_generation.advance();
    m_resetGeneration.advance();
    stopMonitoringTasks();
    scheduleCommunityChatServiceStop();
    m_state.setCommunityChatMessagesByChannel(CommunityChatMessageOrder::completedCommunityChatSnapshot({}));
    m_state.setCommunityChatHasUnreadMessages(false);
    m_state.setCommunityChatLastSyncedAt(std::nullopt);
    m_state.setCommunityChatDraft(QString());
    m_retryRequestID.reset();
    m_retryBody.reset();
    m_observedCursors.clear();
    m_mentions.reset();
}

void CommunityChatController::applyCommunityChatSnapshot(const CommunityChatChannelMessages& snapshot)
{
    const CommunityChatChannelMessages complete =
        CommunityChatMessageOrder::completedCommunityChatSnapshot(snapshot);
    const auto arrival = CommunityChatMessageOrder::latestRemoteCommunityChatArrival(
        complete, m_observedCursors, m_access.userProfile().id);
    const CommunityChatChannelMessages merged = CommunityChatMessageOrder::mergeCommunityChatSnapshot(
        complete, m_state.communityChatMessagesByChannel());
    m_state.setCommunityChatMessagesByChannel(merged);
    m_observedCursors = CommunityChatMessageOrder::reseedCommunityChatObservedCursors(merged);
    if (arrival)
        handleCommunityChatRemoteArrival(*arrival);
}

void CommunityChatController::upsertCommunityChatMessage(const PlumoraCommunityChatMessage& message)
{
    const auto cursor = m_observedCursors.find(message.channel);
    const bool arrives =
        cursor == m_observedCursors.end() ||
        CommunityChatMessageOrder::isBefore(cursor->second, CommunityChatMessageCursor::of(message));

    CommunityChatChannelMessages lists = m_state.communityChatMessagesByChannel();
    QList<PlumoraCommunityChatMessage>& list = lists[message.channel];
    const auto existing =
        std::find_if(list.begin(), list.end(), [&](const auto& held) { return held.id == message.id; });
    if (existing != list.end())
        *existing = message;
    else
        list.append(message);
    list = CommunityChatMessageOrder::normalizedCommunityChatMessages(list);
    m_state.setCommunityChatMessagesByChannel(lists);

    if (arrives) {
        m_observedCursors[message.channel] = CommunityChatMessageCursor::of(message);
        handleCommunityChatRemoteArrival(message);
    }
}

void CommunityChatController::deleteCommunityChatMessage(const QUuid& id,
                                                         std::optional<PlumoraCommunityChatChannel> channel)
{
    CommunityChatChannelMessages lists = m_state.communityChatMessagesByChannel();
    for (const PlumoraCommunityChatChannel each : allCases<PlumoraCommunityChatChannel>) {
        if (channel && *channel != each)
            continue;
        lists[each].removeIf([&](const PlumoraCommunityChatMessage& message) { return message.id == id; });
    }
    m_state.setCommunityChatMessagesByChannel(lists);
    for (const PlumoraCommunityChatChannel each : allCases<PlumoraCommunityChatChannel>) {
        if (!channel || *channel == each)
            refreshCommunityChatObservedCursor(each);
    }
}

void CommunityChatController::refreshCommunityChatObservedCursor(PlumoraCommunityChatChannel channel)
{
    const auto& lists = m_state.communityChatMessagesByChannel();
    const auto list = lists.find(channel);
    if (list == lists.end() || list->second.isEmpty())
        m_observedCursors.erase(channel);
    else
        m_observedCursors[channel] = CommunityChatMessageCursor::of(list->second.last());
}

void CommunityChatController::refreshCurrentUserCommunityChatMessages()
{
    const PlumoraUserProfile& profile = m_access.userProfile();
    if (!profile.id)
        return;
    const PlumoraCommunityChatAuthor author{
        .id = *profile.id, .displayName = profile.displayName, .avatarURL = profile.avatarURL};
    CommunityChatChannelMessages lists = m_state.communityChatMessagesByChannel();
    for (auto& [channel, messages] : lists) {
        for (PlumoraCommunityChatMessage& message : messages) {
            if (isOwn(message))
                message.author = author;
        }
    }
    m_state.setCommunityChatMessagesByChannel(lists);
}

void CommunityChatController::handleCommunityChatRemoteArrival(const PlumoraCommunityChatMessage& message)
{
    if (isOwn(message))
        return;
    if (!communityChatPresented())
        m_state.setCommunityChatHasUnreadMessages(true);
    m_mentions.stageIfNeeded(message);
}

} // namespace plumora
