#pragma once

// The context monitor on the real desktop parts and a virtual clock, with its captures scripted:
// each capture waits until the test releases it, so captures can finish in any order.

#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/UnpaidRewards.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/Browser/SimBrowserAwarenessObserver.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsRecords.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "TestSupport/SignalGate.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <qcoro/qcorosignal.h>

#include <deque>
#include <memory>

namespace plumora::testing {

// Captures that wait for the test. `release(i)` lets the i-th capture (0 first) return `snapshot`.
class GatedContextCapture final : public DesktopContextCapturing
{
public:
    QCoro::Task<BrowserAwarenessCaptureResult> captureContext() override
    {
        auto gate = std::make_shared<SignalGate>();
        m_gates.push_back(gate);
        m_results.emplace_back();
        const std::size_t index = m_gates.size() - 1;
        if (immediate) {
            co_return BrowserAwarenessCaptureResult{next, std::nullopt};
        }
        co_await qCoro(gate.get(), &SignalGate::opened);
        ++m_finished;
        co_return BrowserAwarenessCaptureResult{m_results[index], std::nullopt};
    }

    std::size_t started() const { return m_gates.size(); }
    // Released captures that have returned.
    std::size_t finished() const { return m_finished; }
    void release(std::size_t index, const ContextSnapshot& snapshot)
    {
        m_results[index] = snapshot;
        m_gates[index]->open();
    }

    // Captures return `next` at once.
    bool immediate = true;
    ContextSnapshot next;

private:
    std::deque<std::shared_ptr<SignalGate>> m_gates;
    std::deque<ContextSnapshot> m_results;
    std::size_t m_finished = 0;
};

class StageMetricsFacts final : public DesktopTravelFacts
{
public:
    std::optional<QDateTime> desktopLastDirectionChangeAt() const override { return std::nullopt; }
    std::optional<QDateTime> desktopDirectionCommitUntil() const override { return std::nullopt; }
    std::optional<StageMetrics> currentDesktopStageMetrics() const override { return metrics; }
    std::optional<StageMetrics> metrics;
};

// Keeps the messages of what was handed to error reporting.
class ReportedMessages final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString&, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        messages.push_back(message);
        if (metadata)
            for (const auto& [key, value] : *metadata)
                values.push_back(value);
    }
    QStringList messages;
    QStringList values;
};

class DesktopContextMonitorTest : public DesktopPartsTest
{
public:
    // A snapshot of an application with a window title and, for a browser, one tab.
    ContextSnapshot snapshot(const QString& app, const std::optional<QString>& identity,
                             const std::optional<QString>& windowTitle,
                             const std::optional<QString>& tabTitle = std::nullopt,
                             const std::optional<QString>& tabURL = std::nullopt) const
    {
        ContextSnapshot result;
        result.capturedAt = clock.now();
        result.frontmostApplicationName = app;
        result.frontmostBundleIdentifier = identity;
        result.frontmostWindowTitle = windowTitle;
        if (tabTitle || tabURL) {
            BrowserTabSnapshot tab;
            tab.browserName = app;
            tab.title = tabTitle.value_or(QString());
            tab.urlString = tabURL;
            tab.isActive = true;
            result.browserTabs.push_back(tab);
        }
        return result;
    }
    ContextSnapshot editor(const QString& title) const
    {
        return snapshot(QStringLiteral("Text Editor"), QStringLiteral("org.gnome.TextEditor"), title);
    }
    ContextSnapshot firefoxTab(const QString& title, const QString& url) const
    {
        return snapshot(QStringLiteral("Firefox"), QStringLiteral("firefox-esr"),
                        title + QStringLiteral(" — Mozilla Firefox"), title, url);
    }

    // Applies `value` as a finished capture.
    void apply(const ContextSnapshot& value) { monitor.applyContextSnapshot(value, std::nullopt); }

    // What the journal of the session holds (start it with diagnostics.startSession()).
    std::vector<DiagnosticsEventRecord> journal()
    {
        diagnostics.flush();
        QDirIterator files(journalRoot.path(), {QStringLiteral("events.ndjson")}, QDir::Files,
                           QDirIterator::Subdirectories);
        return files.hasNext() ? readDiagnosticsEventLog(files.next())
                               : std::vector<DiagnosticsEventRecord>{};
    }

    PlacementTestParts placementParts{*this};
    PlacementModel placement{placementParts.parts()};
    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, fakes.performances, fakes.autonomy,
                                         fakes.conditions}};
    TalkativenessModel talkativeness{{stage, scene, chat, responses, status, *defaults, fakes.speech,
                                      fakes.registrationGate, fakes.wordOfDayLanguage}};
    SeededRandomSource random{11};
    SimApplicationMonitor applications;
    SimWindowListSource windows;
    SimBrowserAwarenessObserver browserObserver;
    GatedContextCapture capture;
    // A guest's drive: in memory only.
    CompanionDriveStore drive{{.clock = clock, .defaults = *defaults, .stateUserKey = std::nullopt}};
    // A guest's progression: a capture's voice session leaves no trace.
    UserStateModel userState{{.clock = clock, .defaults = *defaults, .initialStateUserKey = std::nullopt}};
    UnpaidProgression unpaidProgression{clock, random, userState, settings};
    ProgressionModel& progression = unpaidProgression.progression;
    // Without a recognizer: a stop ends the capture at once.
    SpeechCaptureSession speechCapture{
        {.clock = clock, .chat = chat, .status = status, .progression = progression}};
    StageMetricsFacts stageFacts;
    QTemporaryDir journalRoot;
    ReportedMessages reported;
    PlumoraDiagnosticsStore diagnostics{AppPaths::underRoot(journalRoot.path()), &reported};
    DesktopContextMonitor monitor{{.clock = clock,
                                   .stage = stage,
                                   .autonomyRequests = autonomyRequests,
                                   .renderClock = renderClock,
                                   .scene = scene,
                                   .placement = placement,
                                   .chat = chat,
                                   .status = status,
                                   .speechCapture = speechCapture,
                                   .speech = fakes.speech,
                                   .settling = fakes.locomotion,
                                   .applications = &applications,
                                   .windows = &windows,
                                   .browserObserver = &browserObserver,
                                   .diagnostics = &diagnostics,
                                   .ports = {.capture = &capture, .drive = &drive}}};
};

} // namespace plumora::testing
