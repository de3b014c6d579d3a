#pragma once

#include "PlumoraApp/Social/Community/CommunityChatMentionDelivery.h"
#include "PlumoraApp/Social/Community/CommunityChatMessageLists.h"
#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"
#include "PlumoraApp/Social/Community/CommunityChatMonitor.h"
#include "PlumoraApp/Social/Community/CommunityChatPorts.h"
#include "PlumoraApp/Social/Community/CommunityChatRelays.h"
#include "PlumoraApp/Social/Community/CommunityChatSending.h"
#include "PlumoraApp/Social/Community/DesktopChatCommunityPort.h"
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

// What the controller is built over; each outlives it.
struct CommunityChatControllerParts
{
    Clock& clock;
    RandomSource& random;
    CommunityChatStateModel& state;
    const AccessModel& access;
    const AppSettingsModel& settings;
    AppStatusModel& status;
    // The page, the companion and the notch, joined by their owners' compositions.
    CommunityChatRelays& relays;
    // The backend; without one the chat never connects and a send fails.
    PlumoraCommunityChatServicing* service = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
};

// The community chat's behaviour over its state: opening the page and choosing a channel, and
// the checks before a send. Its parts keep the lists in message order with the unread mark
// (`lists()`), monitor the chat (`monitor()`: the first fetch, the live stream and a resync every
// 12 to 68 s), send the draft with a request id that makes a repeated send harmless, and mention
// other users' new messages through the companion (`mentions()`). The desktop chat's router
// targets it as its community side.
class CommunityChatController : public QObject, public DesktopChatCommunityPort
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit CommunityChatController(const CommunityChatControllerParts& parts, QObject* parent = nullptr);
    ~CommunityChatController() override;

    // The relays the compositions built after the chat join for their parts' lifetimes.
    CommunityChatRelays& relays() const { return m_relays; }

    // --- The page ---
    QList<PlumoraCommunityChatChannel> visibleCommunityChatChannels() const override;
    bool communityChatPresented() const;
    // Opens or closes the page; opening starts monitoring and clears the unread mark.
    Q_INVOKABLE void toggleCommunityChatPresentation();
    // Selects a visible channel (the first visible one in place of a hidden one).
    void selectCommunityChatChannel(PlumoraCommunityChatChannel channel) override;
    // By raw value ("general", "support"); unknown names are ignored.
    Q_INVOKABLE void selectCommunityChatChannel(const QString& channel);
    // Hides the page; with `clearMessages` also stops monitoring and forgets everything loaded.
    void dismissCommunityChat(bool clearMessages);
    QString resolvedCommunityChatStatusMessage(bool joiningIfNeeded) const;

    // --- Monitoring ---
    void startCommunityChatMonitoring(bool forceRestart) { m_monitor.start(forceRestart); }
    // The first fetch, the live stream and the resync.
    const CommunityChatMonitor& monitor() const { return m_monitor; }

    // --- Keeping the lists ---
    CommunityChatMessageLists& lists() { return m_lists; }
    const CommunityChatMessageLists& lists() const { return m_lists; }
    // The user's own messages take the current profile's name and picture.
    void refreshCurrentUserCommunityChatMessages() { m_lists.refreshCurrentUserMessages(); }

    // --- Sending ---
    // Sends the draft to the selected channel; never throws.
    QCoro::Task<> submitCommunityChatMessage() override;
    // The page's send button.
    Q_INVOKABLE void sendCommunityChatDraft();
    // Writes the shared chat profile when it changed since the last write; throws the service's
    // error.
    QCoro::Task<> syncCommunityChatProfileIfNeeded(PlumoraUserProfile profile)
    {
        return m_sending.syncProfileIfNeeded(std::move(profile));
    }
    void clearSynchronizedCommunityChatProfileSnapshot() { m_sending.clearProfileSnapshot(); }
    const std::optional<CommunityChatPublicProfileSnapshot>& synchronizedCommunityChatProfileSnapshot() const
    {
        return m_sending.profileSnapshot();
    }

    // --- The desktop chat's community target: the state's messages, draft and channels ---
    QList<PlumoraCommunityChatMessage>
    communityChatMessages(PlumoraCommunityChatChannel channel) const override;
    QString communityChatDraft() const override;
    void setCommunityChatDraft(const QString& draft) override;
    bool communityChatSending() const override;
    bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const override;

    // --- Mentions ---
    // The companion's mentions of other users' new messages, said by the companion and in the
    // notch the relays stand for.
    CommunityChatMentionDelivery& mentions() { return m_mentions; }
    const CommunityChatMentionDelivery& mentions() const { return m_mentions; }

Q_SIGNALS:
    // The user's message was stored in the general channel: the day's community mission counts
    // it.
    void globalChatMessageStored();
    // A guest (or a blocked account) tried to open the page or send: the account's sign-in page
    // shows `message`.
    void registrationGateRequested(const QString& message, bool revealMenu, bool dismissDesktopControls);

private:
    void setStatusLine(const std::optional<QString>& line);
    QString registrationGateMessage() const;

    CommunityChatStateModel& m_state;
    const AccessModel& m_access;
    const AppSettingsModel& m_settings;
    AppStatusModel& m_status;
    CommunityChatRelays& m_relays;

    CommunityChatMentionDelivery m_mentions;
    CommunityChatMessageLists m_lists;
    CommunityChatSending m_sending;
    // Declared last: its tasks use the parts above, so they are cancelled first.
    CommunityChatMonitor m_monitor;
};

} // namespace plumora
