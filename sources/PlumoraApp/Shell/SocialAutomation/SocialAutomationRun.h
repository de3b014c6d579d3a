#pragma once

#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationParts.h"

#include <functional>

namespace plumora {

class PlumoraAutomationFriendsService;

// The frame of one social scenario's run: its lines, its waits that end it with a reason, the
// prologue that signs in the fixture user, loads the fixture friends and opens the panel, and
// the epilogue that goes back to the companion tab and closes it. Main thread; lives in the run.
class SocialAutomationRun
{
public:
    static constexpr Duration menuPoll = std::chrono::milliseconds(80);
    // Every move between the desktop and the notch gets this long, in seconds.
    static constexpr double placementTimeout = 8.0;

    SocialAutomationRun(const SharedMenuAutomationHarness& harness, TaskContext task);

    const SharedMenuAutomationHarness& harness() const { return m_harness; }
    const SharedMenuAutomationParts& parts() const { return m_harness.parts(); }
    const SocialAutomationParts& social() const { return m_harness.parts().social; }
    TaskContext task() const { return m_task; }

    void event(const QString& text) const { m_harness.appendEvent(text); }
    void fail(const QString& reason) const { m_harness.fail(reason); }
    // Polls `condition`; true once it holds, false after writing the failure `reason` when it
    // still does not at the deadline.
    QCoro::Task<bool> expect(double timeoutSeconds, Duration pollInterval, QString reason,
                             std::function<bool()> condition) const;

    // What a run loads before it opens the panel.
    enum class FriendsRefresh { friendships, friendsSnapshot, pendingGifts };
    struct Prologue
    {
        FriendsRefresh refresh = FriendsRefresh::friendships;
        // The emoji runs poll the open chat slowly, so their transcripts change only by the
        // live channel.
        bool slowChatPolling = true;
        // Runs after the second sign-in and once more as soon as the panel shows.
        std::function<void()> beforeMenu;
    };
    // Writes "starting" and signs in the fixture user from a clean friends state.
    void begin() const;
    // The rest of the prologue: the chat polling, the refresh, the second sign-in and the panel
    // up to "menu_presented". False after a failure line.
    QCoro::Task<bool> finishPrologue(Prologue prologue) const;
    QCoro::Task<> refresh(FriendsRefresh refresh) const;

    // Shows the panel and brings it to the front.
    void presentMenuPanel() const;
    // Brings the panel to the front again: a closing panel stays, a hidden one shows.
    void bringMenuPanelForward() const;
    // "friends_tab_requested" with the tab asked for.
    void requestFriendsTab() const;
    // The companion tab, its line when `companionTabLine`, the close and "completed". False after
    // a failure line.
    QCoro::Task<bool> finish(bool companionTabLine) const;

    // The companion sits in the notch, or on the desktop, with no move under way.
    bool companionInNotch() const;
    bool companionOnDesktop() const;
    // Sends the companion into the notch unless it is there; "notch_ready" once it is.
    QCoro::Task<bool> moveIntoNotch(Duration pollInterval = menuPoll) const;

    // The in-memory friends backend, or none when the model talks to another.
    PlumoraAutomationFriendsService* automationService() const;

private:
    const SharedMenuAutomationHarness& m_harness;
    TaskContext m_task;
};

} // namespace plumora
