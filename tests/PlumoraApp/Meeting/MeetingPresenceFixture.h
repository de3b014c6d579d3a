#pragma once

#include "PlumoraApp/Meeting/AudioProcessActivityMonitor.h"
#include "PlumoraApp/Meeting/AudioProcessProbe.h"
#include "PlumoraApp/Meeting/MeetingEvidence.h"
#include "PlumoraApp/Meeting/MeetingPlatformMatcher.h"
#include "PlumoraApp/Meeting/MeetingPresenceCoordinator.h"
#include "PlumoraApp/Meeting/MeetingPresenceOwner.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/SimProcessTerminationWatcher.h"
#include "PlumoraPlatformKit/Audio/SimAudioProcessActivitySource.h"
#include "PlumoraPlatformKit/Power/SimSleepMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace plumora::testing {

// Hands out the snapshot the test set and counts the captures.
class ScriptedContext final : public ContextSnapshotProviding
{
public:
    QCoro::Task<ContextSnapshot> captureSnapshot() override
    {
        ++captures;
        // A copy: the task's return would move from a member handed to it.
        ContextSnapshot captured = snapshot;
        co_return captured;
    }

    ContextSnapshot snapshot;
    int captures = 0;
};

// Writes down what the coordinator asked, in order.
class RecordingOwner final : public MeetingPresenceOwner
{
public:
    bool enterMeeting(MeetingPlatform platform, const QDateTime& startedAt) override
    {
        calls << QStringLiteral("enter ") + rawValue(platform);
        enteredAt = startedAt;
        if (retreats)
            placement = CompanionPlacement::notch;
        return retreats;
    }
    void leaveMeeting() override { calls << QStringLiteral("leave"); }
    CompanionPlacement currentPlacement() const override { return placement; }
    void restorePlacement(CompanionPlacement restored) override
    {
        calls << QStringLiteral("restore ") + rawValue(restored);
        placement = restored;
    }

    bool retreats = true;
    CompanionPlacement placement = CompanionPlacement::desktop;
    QStringList calls;
    QDateTime enteredAt;
};

// Collects the meeting log's lines while it lives.
class MeetingLogCapture
{
public:
    MeetingLogCapture();
    ~MeetingLogCapture();
    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& line) const { return m_lines.contains(line); }
    bool anyStartsWith(const QString& start) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static MeetingLogCapture* s_current;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// The coordinator over the Sim desktop on a virtual clock.
class MeetingPresenceFixture : public ::testing::Test
{
protected:
    MeetingPresenceFixture();

    static RunningApplication application(const char* desktopFileId, std::int64_t processID);
    static WindowListEntry window(const char* title, std::int64_t processID);
    // Any evaluation now: the user switches to another application.
    void evaluateNow();
    void advance(double secondsToAdvance) { clock.advance(seconds(secondsToAdvance)); }
    MeetingPresenceState::Phase phase() const { return coordinator.state().phase; }

    VirtualClock clock;
    SimAudioProcessActivitySource audio;
    SimApplicationMonitor applications;
    SimWindowListSource windows;
    SimSleepMonitor sleep;
    SimProcessTerminationWatcher termination;
    ScriptedContext context;
    RecordingOwner owner;
    MeetingLogCapture log;
    MeetingPlatformMatcher matcher;
    AudioProcessActivityMonitor monitor{audio};
    AudioProcessProbe probe{audio};
    MeetingEvidence evidence{{.applications = applications, .windows = windows, .matcher = matcher}};
    MeetingPresenceCoordinator coordinator;

private:
    int m_switches = 0;
};

} // namespace plumora::testing
