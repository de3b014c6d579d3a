#pragma once

#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationParts.h"
#include "PlumoraAppSupport/Task.h"

#include <QProcessEnvironment>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

class AccessModel;
class AppDelegate;
class AppStatusModel;
class Clock;
class CompanionPackSelection;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopContextMonitor;
class FriendChatSelection;
class FriendDirectChat;
class FriendEmojiReceive;
class FriendEmojiSending;
class FriendEmojiSendMotion;
class FriendGiftDeliveryFlow;
class FriendGiftQueue;
class FriendGiftSending;
class FriendThreadHydration;
class FriendRequests;
class FriendRoster;
class FriendTranscripts;
class FriendsController;
class MenuRoutingModel;
class PlacementModel;
class StatusBarController;

// What the shared-menu scenarios drive and read: the shell's tray panel and overlay through the
// delegate, and the model's menu, account, status, placement, context and friends parts.
struct SharedMenuAutomationParts
{
    Clock& clock;
    // The launch environment; the status file's variable is read from it at each use.
    QProcessEnvironment environment;
    AppDelegate& delegate;
    MenuRoutingModel& menu;
    AccessModel& access;
    AppStatusModel& status;
    const CompanionSceneModel& companionScene;
    // A signed-in user without a companion gets the preferred one, as after a sign-in.
    CompanionPackSelection& companionSelection;
    const PlacementModel& placement;
    const DesktopContextMonitor& context;
    FriendsController& friends;
    const FriendRoster& roster;
    const FriendTranscripts& transcripts;
    const FriendChatSelection& selection;
    FriendRequests& requests;
    const FriendGiftQueue& giftQueue;
    const FriendGiftDeliveryFlow& giftDelivery;
    const FriendEmojiSendMotion& emojiSend;
    const FriendEmojiReceive& emojiReceive;
    // What the friends scenarios do as a person would: open and close a chat, send a gift or an
    // emoji; and the open chat's polling pause they shorten.
    FriendDirectChat& directChat;
    FriendThreadHydration& hydration;
    FriendGiftSending& giftSending;
    FriendEmojiSending& emojiSending;
    // The companion's name as the program shows it.
    const DesktopChatModel& desktopChat;
    // What the social scenarios drive besides.
    SocialAutomationParts social;
};

// The frame every shared-menu run stands on: its status lines, the snapshot they carry, the
// panel's opening and closing, the waits and the fixture user. Main thread.
class SharedMenuAutomationHarness
{
public:
    // Every wait on the panel's presentation gives it this long, in seconds, polling this often.
    static constexpr double presentationTimeout = 4.0;
    static constexpr Duration presentationPollInterval = std::chrono::milliseconds(80);
    // The way back to the companion tab gets this long, polled as often as the presentation.
    static constexpr double companionTabTimeout = 2.0;

    explicit SharedMenuAutomationHarness(SharedMenuAutomationParts parts);

    const SharedMenuAutomationParts& parts() const { return m_parts; }
    // Null before the tray exists.
    StatusBarController* statusBarController() const;

    // The status file's path; none while the variable is unset or empty.
    std::optional<QString> statusFile() const;
    // Deletes the status file; a missing or undeletable one is left as it is.
    void resetStatusLog() const;
    // Appends `line` to the status file when one is configured.
    void appendStatus(const QString& line) const;
    // `event` ("menu_presented"), a blank and the snapshot.
    void appendEvent(const QString& event) const;
    // "failed", the reason and the snapshot: a run's last line.
    void fail(const QString& reason) const;

    SharedMenuAutomationSnapshot snapshotValues() const;
    QString snapshot() const { return snapshotValues().format(); }

    // The panel's frame while it shows; none without a tray or with the panel hidden.
    std::optional<QRectF> visibleMenuFrame() const;
    // The panel's default place for its current size, or none.
    std::optional<QRectF> defaultMenuFrame() const;

    // Asks the tray's panel to open and to take the focus (skipped without a tray).
    void openMenuPanel() const;
    void closeMenuPanel() const;

    // Polls the menu's `menuPresented` for `expectedPresented`.
    QCoro::Task<bool> waitForSharedMenuPresentation(TaskContext task, bool expectedPresented,
                                                    double timeoutSeconds) const;

    // The steps most runs share. Each writes its line on success and its failure line otherwise,
    // and answers whether the run goes on.
    // Opens the panel: "menu_show_requested", then "menu_presented" or "menu_present_timeout".
    QCoro::Task<bool> presentMenu(TaskContext task) const;
    // Asks for the companion tab and waits 2 s for it: "companion_tab_requested" (only once it
    // shows) or "companion_tab_timeout".
    QCoro::Task<bool> returnToCompanionTab(TaskContext task) const;
    // Closes the panel and waits for it: "completed" or "menu_close_timeout".
    QCoro::Task<> closeMenuAndComplete(TaskContext task) const;

    // Signs in the fixture user (the profile, an allowed verdict, an empty status line, the
    // preferred companion when none is chosen yet), with `resetFriendsRuntime` rebuilds its
    // friends state, and writes "automation_profile_ready".
    void installSharedMenuAutomationProfile(bool resetFriendsRuntime) const;

private:
    SharedMenuAutomationParts m_parts;
};

} // namespace plumora
