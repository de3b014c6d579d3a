#pragma once

#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Browser/BrowserAwarenessPolicy.h"
#include "PlumoraPlatformKit/Browser/BrowserCaptureRecords.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace plumora {

// What the developer card's browser-awareness lines are computed from.
struct BrowserAwarenessSummaryFacts
{
    // The last context the companion acted on.
    std::optional<ContextSnapshot> lastContext;
    // The last raw capture of browser awareness, its signal and its diagnostics.
    std::optional<ContextSnapshot> rawSnapshot;
    std::optional<BrowserAwarenessSignal> signal;
    std::optional<BrowserAwarenessObservation> observation;
    // The browser's accessibility events are being followed.
    bool liveObservationActive = false;
    BrowserAwarenessPolicyOutcome outcome;
    // The frontmost application's identity as the desktop reports it now; none without one.
    std::optional<QString> frontmostApplicationIdentity;
    // Other programs' accessibility trees can be read.
    bool accessibilityTrusted = false;
};

// One short line each for the developer card: what the companion last saw and how browser
// awareness works right now. Pure.
namespace BrowserAwarenessSummaries {

// "No context captured yet", "<app>: <first tab title>", "<app>: <window title>" or "<app>".
QString contextSummary(const std::optional<ContextSnapshot>& snapshot);
QString lastContextSummary(const BrowserAwarenessSummaryFacts& facts);
QString latestBrowserAwarenessRawSummary(const BrowserAwarenessSummaryFacts& facts);
QString supportSummary(const BrowserAwarenessSummaryFacts& facts);
QString observationSummary(const BrowserAwarenessSummaryFacts& facts);
QString pollingSummary(const BrowserAwarenessSummaryFacts& facts);
QString urlSummary(const BrowserAwarenessSummaryFacts& facts);
QString hostSummary(const BrowserAwarenessSummaryFacts& facts);
QString cacheSummary(const BrowserAwarenessSummaryFacts& facts);
QString titleSourceSummary(const BrowserAwarenessSummaryFacts& facts);
QString urlSourceSummary(const BrowserAwarenessSummaryFacts& facts);
// The raw capture's time in the locale's short time format; "No capture yet" without one.
QString evaluationTimeSummary(const BrowserAwarenessSummaryFacts& facts,
                              const QLocale& locale = QLocale::system());

// The status pill: "Allow" with "eye.fill", or "Hidden / Off" with "eye.slash.fill".
QString statusTitle(const BrowserAwarenessSummaryFacts& facts);
QString statusSymbol(const BrowserAwarenessSummaryFacts& facts);
// The raw capture's application name; "No context captured yet" without one.
QString frontApplicationSummary(const BrowserAwarenessSummaryFacts& facts);
// "Adult-content rule matched" while the overlay is suppressed, else "No suppression".
QString reasonSummary(const BrowserAwarenessSummaryFacts& facts);
// What a line says before any observation: `activeBrowser` while a supported browser is in
// front, else `inactiveBrowser`.
QString diagnosticFallback(const BrowserAwarenessSummaryFacts& facts, const QString& activeBrowser,
                           const QString& inactiveBrowser = QStringLiteral("Browser not focused"));
// One transport's last attempt ("Failed: <detail>"), else the fallback with `noAttempt`.
QString transportSummary(const BrowserAwarenessSummaryFacts& facts,
                         BrowserAwarenessTransportDiagnostic BrowserAwarenessObservation::*transport,
                         const QString& noAttempt);

} // namespace BrowserAwarenessSummaries

} // namespace plumora
