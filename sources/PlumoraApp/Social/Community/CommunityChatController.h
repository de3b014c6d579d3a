#pragma once

#include "PlumoraApp/Social/Community/CommunityChatMentionDelivery.h"
#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"
#include "PlumoraApp/Social/Community/PlumoraCommunityChatServicing.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class CommunityChatStateModel;
class PlumoraDiagnosticsStore;
class RandomSource;

// The shared chat profile last written to the backend.
struct CommunityChatPublicProfileSnapshot
{
    QString id;
    QString displayName;
    std::optional<QString> avatarURLString;

    bool operator==(const CommunityChatPublicProfileSnapshot&) const = default;
};

// What the controller is built over; each outlives it.
struct CommunityChatControllerParts
{
    Clock& clock;
    RandomSource& random;
    CommunityChatStateModel& state;
    const AccessModel& access;
    const AppSettingsModel& settings;
    AppStatusModel& status;
    // The backend; without one the chat never connects and a send fails.
    PlumoraCommunityChatServicing* service = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
};

// The community chat's behaviour over its state: opening the page and choosing a channel,
// monitoring (the first fetch, the live stream and a resync every 12 to 68 s) with every list
// merged in message order, the unread mark, sending the draft with a request id that makes a
// repeated send harmless, and the companion mentioning other users' new messages.
class CommunityChatController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit CommunityChatController(const CommunityChatControllerParts& parts, QObject* parent = nullptr);
    ~CommunityChatController() override;

    // The owners above, each handed in once by the composition that builds it.
    void setPage(CommunityChatPage& page) { m_page = &page; }
    void setRegistrationGate(CommunityChatRegistrationGate& gate) { m_gate = &gate; }
    // Set by the progression's composition, which unsets it before it goes.
    void setMissions(CommunityChatMissions* missions) { m_missions = missions; }
    const CommunityChatPage* page() const { return m_page; }
    const CommunityChatRegistrationGate* registrationGate() const { return m_gate; }
    const CommunityChatMissions* missions() const { return m_missions; }

    // --- The page ---
    QList<PlumoraCommunityChatChannel> visibleCommunityChatChannels() const;
    bool communityChatPresented() const;
    // Opens or closes the page; opening starts monitoring and clears the unread mark.
    Q_INVOKABLE void toggleCommunityChatPresentation();
    // Selects a visible channel (the first visible one in place of a hidden one).
    void selectCommunityChatChannel(PlumoraCommunityChatChannel channel);
    // By raw value ("general", "support"); unknown names are ignored.
    Q_INVOKABLE void selectCommunityChatChannel(const QString& channel);
    // Hides the page; with `clearMessages` also stops monitoring and forgets everything loaded.
    void dismissCommunityChat(bool clearMessages);
    QString resolvedCommunityChatStatusMessage(bool joiningIfNeeded) const;

    // --- Monitoring ---
    void startCommunityChatMonitoring(bool forceRestart);
    // Monitoring runs: the events task (or its live stream) and the resync task exist.
    bool communityChatEventsTaskExists() const;
    bool communityChatResyncTaskExists() const { return m_resyncTask.isRunning(); }

    // --- Keeping the lists ---
    void applyCommunityChatSnapshot(const CommunityChatChannelMessages& snapshot);
    void upsertCommunityChatMessage(const PlumoraCommunityChatMessage& message);
    // Without a channel the message is removed wherever it is.
    void deleteCommunityChatMessage(const QUuid& id, std::optional<PlumoraCommunityChatChannel> channel);
    // The user's own messages take the current profile's name and picture.
    void refreshCurrentUserCommunityChatMessages();
    const CommunityChatObservedCursors& communityChatObservedCursors() const { return m_observedCursors; }

    // --- Sending ---
    // Sends the draft to the selected channel; never throws.
    QCoro::Task<> submitCommunityChatMessage();
    // The page's send button.
    Q_INVOKABLE void sendCommunityChatDraft();
    // Writes the shared chat profile when it changed since the last write; throws the service's
    // error.
    QCoro::Task<> syncCommunityChatProfileIfNeeded(PlumoraUserProfile profile);
    void clearSynchronizedCommunityChatProfileSnapshot() { m_synchronizedProfileSnapshot.reset(); }
    const std::optional<CommunityChatPublicProfileSnapshot>& synchronizedCommunityChatProfileSnapshot() const
    {
        return m_synchronizedProfileSnapshot;
    }

    // --- Mentions ---
    // The companion's mentions of other users' new messages; the companion and the notch it
    // speaks through are handed to it.
    CommunityChatMentionDelivery& mentions() { return m_mentions; }
    const CommunityChatMentionDelivery& mentions() const { return m_mentions; }

private:
    bool isStillValid(std::uint64_t generation) const;
    bool isOwn(const PlumoraCommunityChatMessage& message) const;
    void setStatusLine(const std::optional<QString>& line);
    void report(PlumoraDiagnosticsLogLevel level, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata = std::nullopt);
    QString registrationGateMessage() const;

    // Monitoring (CommunityChatController+Monitoring.cpp).
    QCoro::Task<> runEventsTask(TaskContext context, std::uint64_t generation);
    QCoro::Task<> runResyncTask(TaskContext context, std::uint64_t generation);
    void readLiveFeed(std::shared_ptr<CommunityChatEventFeed> feed, std::uint64_t generation);
    void applyLiveEvent(const CommunityChatServiceEvent& event);
    void stopMonitoringTasks();
    void scheduleCommunityChatServiceStop();
    QCoro::Task<> awaitPendingCommunityChatServiceStop(TaskContext context);
    void refreshCommunityChatObservedCursor(PlumoraCommunityChatChannel channel);
    void handleCommunityChatRemoteArrival(const PlumoraCommunityChatMessage& message);

    // Sending (CommunityChatController+Sending.cpp).
    void applySendOutcome(const CommunityChatSendResult& result, const QString& keptDraft,
                          const QUuid& requestID, const QString& body);

    Clock& m_clock;
    RandomSource& m_random;
    CommunityChatStateModel& m_state;
    const AccessModel& m_access;
    const AppSettingsModel& m_settings;
    AppStatusModel& m_status;
    PlumoraCommunityChatServicing* m_service;
    PlumoraDiagnosticsStore* m_diagnostics;
    CommunityChatPage* m_page = nullptr;
    CommunityChatRegistrationGate* m_gate = nullptr;
    CommunityChatMissions* m_missions = nullptr;

    GenerationCounter m_generation;
    // Raised only by the reset, so a send that was in flight for the previous user is dropped.
    GenerationCounter m_resetGeneration;
    CommunityChatObservedCursors m_observedCursors;
    std::shared_ptr<CommunityChatEventFeed> m_liveFeed;
    std::optional<QUuid> m_retryRequestID;
    std::optional<QString> m_retryBody;
    std::optional<CommunityChatPublicProfileSnapshot> m_synchronizedProfileSnapshot;
    CommunityChatMentionDelivery m_mentions;

    // Declared last: their routines use the state above, so they are cancelled first.
    TaskHandle m_eventsTask;
    TaskHandle m_resyncTask;
    TaskHandle m_serviceStopTask;
};

} // namespace plumora
