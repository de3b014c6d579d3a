#pragma once

#include "PlumoraApp/ShellHosts/ApplicationModelLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopCameraLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopInteractionLifecycle.h"
#include "PlumoraApp/ShellHosts/IncomingLinkConsumer.h"
#include "PlumoraApp/ShellHosts/PendingChatAppends.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"

#include <QStringList>

#include <coroutine>
#include <functional>
#include <utility>
#include <vector>

namespace plumora::testing {

// Holds the routines that await it until the test opens it; open by default.
class Gate
{
public:
    class Awaiter
    {
    public:
        explicit Awaiter(Gate& gate) : m_gate(gate) {}
        bool await_ready() const { return m_gate.m_open; }
        void await_suspend(std::coroutine_handle<> waiting) { m_gate.m_waiting.push_back(waiting); }
        void await_resume() const {}

    private:
        Gate& m_gate;
    };

    Awaiter wait() { return Awaiter(*this); }
    void close() { m_open = false; }
    void open()
    {
        m_open = true;
        for (std::coroutine_handle<> waiting : std::exchange(m_waiting, {}))
            waiting.resume();
    }
    bool isHolding() const { return !m_waiting.empty(); }

private:
    bool m_open = true;
    std::vector<std::coroutine_handle<>> m_waiting;
};

// Every part the shell calls, writing each call into one journal so tests can check the order.
// An awaited call starts ("name"), waits at the gate named for it, and ends ("name done").
class RecordingModelParts final : public ApplicationModelLifecycle,
                                  public DesktopInteractionLifecycle,
                                  public DesktopCameraLifecycle,
                                  public ScreensaverRestHandler,
                                  public PendingChatAppends,
                                  public IncomingLinkConsumer
{
public:
    QStringList calls;
    bool preAuthPicker = false;
    Gate flush;
    Gate link;
    Gate voice;
    // Runs inside bootstrap(), to look at the shell from there.
    std::function<void()> duringBootstrap;

    void bootstrap() override
    {
        calls << QStringLiteral("bootstrap");
        if (duringBootstrap)
            duringBootstrap();
    }
    bool preAuthCompanionSelectionActive() const override { return preAuthPicker; }
    void capturePermissionStatuses() override { calls << QStringLiteral("capturePermissionStatuses"); }
    void refreshFriendships() override { calls << QStringLiteral("refreshFriendships"); }
    void refreshFriendRequests() override { calls << QStringLiteral("refreshFriendRequests"); }
    void refreshPendingFriendGifts() override { calls << QStringLiteral("refreshPendingFriendGifts"); }
    void reconcilePlumoraIdentityIfMissing() override
    {
        calls << QStringLiteral("reconcilePlumoraIdentityIfMissing");
    }
    void tickCareDecay(const QDateTime& now) override
    {
        calls << QStringLiteral("tickCareDecay ") + now.toString(Qt::ISODate);
    }
    void drainRewardGrants() override { calls << QStringLiteral("drainRewardGrants"); }
    void stopMeetingPresence() override { calls << QStringLiteral("stopMeetingPresence"); }
    void persistDriveIfNeeded(bool force, const QDateTime&) override
    {
        calls << QStringLiteral("persistDriveIfNeeded force=%1").arg(force);
    }
    QCoro::Task<> endRealtimeVoiceSession() override
    {
        calls << QStringLiteral("endRealtimeVoiceSession");
        co_await voice.wait();
        calls << QStringLiteral("endRealtimeVoiceSession done");
    }

    void dismissDesktopActionMenu(bool preservingChatComposer) override
    {
        calls << QStringLiteral("dismissDesktopActionMenu preserving=%1").arg(preservingChatComposer);
    }
    QCoro::Task<> suspendSpeechCaptureForInactiveAppIfNeeded() override
    {
        calls << QStringLiteral("suspendSpeechCapture");
        co_return;
    }
    QCoro::Task<> resumeSpeechCaptureAfterAppBecomesActiveIfNeeded() override
    {
        calls << QStringLiteral("resumeSpeechCapture");
        co_return;
    }

    QCoro::Task<> stopRecordingForInactiveApp() override
    {
        calls << QStringLiteral("stopRecording");
        co_return;
    }
    QCoro::Task<> interruptForInactiveScreen() override
    {
        calls << QStringLiteral("cameraInterruptedForInactiveScreen");
        co_return;
    }
    QCoro::Task<> interruptForSleep() override
    {
        calls << QStringLiteral("cameraInterruptedForSleep");
        co_return;
    }

    QCoro::Task<> handleScreensaverActivated() override
    {
        calls << QStringLiteral("handleScreensaverActivated");
        co_return;
    }
    QCoro::Task<> handleScreensaverDeactivated() override
    {
        calls << QStringLiteral("handleScreensaverDeactivated");
        co_return;
    }

    QCoro::Task<> flushPendingAppends() override
    {
        calls << QStringLiteral("flushPendingAppends");
        co_await flush.wait();
        calls << QStringLiteral("flushPendingAppends done");
    }

    QCoro::Task<> handleIncomingAuthCallback(const QUrl& url) override
    {
        calls << QStringLiteral("link ") + url.toString();
        co_await link.wait();
        calls << QStringLiteral("link done ") + url.toString();
    }
};

} // namespace plumora::testing
