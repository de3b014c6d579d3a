#pragma once

#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace plumora {

enum class BrowserAwarenessSupportLevel { unsupported, titleOnly, titleAndURL };

// What the companion may know about the page in the frontmost browser.
struct BrowserAwarenessSignal
{
    QString browserName;
    std::optional<QString> bundleIdentifier;
    // Trimmed; never empty when present.
    std::optional<QString> pageTitle;
    std::optional<QString> urlString;
    // Lowercased host of the address without one leading "www.".
    std::optional<QString> normalizedHost;
    std::optional<BrowserTabMetadataSource> titleSource;
    std::optional<BrowserTabMetadataSource> urlSource;
    BrowserAwarenessSupportLevel supportLevel = BrowserAwarenessSupportLevel::unsupported;
    QDateTime capturedAt;

    bool operator==(const BrowserAwarenessSignal&) const = default;
};

enum class BrowserAwarenessSuppressionReason { adultContent };

namespace BrowserAwarenessSuppressionReasons {
QString statusMessage(BrowserAwarenessSuppressionReason reason);
QString redactedContextTitle(BrowserAwarenessSuppressionReason reason);
} // namespace BrowserAwarenessSuppressionReasons

// Allow, or hide the companion for a reason.
struct BrowserAwarenessPolicyOutcome
{
    static BrowserAwarenessPolicyOutcome allow() { return {}; }
    static BrowserAwarenessPolicyOutcome suppressOverlay(BrowserAwarenessSuppressionReason reason)
    {
        return {reason};
    }
    bool isAllow() const { return !reason.has_value(); }

    // Present exactly for suppressOverlay.
    std::optional<BrowserAwarenessSuppressionReason> reason;

    bool operator==(const BrowserAwarenessPolicyOutcome&) const = default;
};

// What the companion may know about the page in the frontmost browser, and whether it must
// disappear because the page is adult content. Pure functions of the snapshot.
namespace BrowserAwarenessPolicy {

std::optional<BrowserAwarenessSignal> signal(const ContextSnapshot& snapshot);
BrowserAwarenessPolicyOutcome outcome(const ContextSnapshot& snapshot);
// The snapshot passed on while suppressed: one placeholder tab, no title or address of the page.
ContextSnapshot redactedSnapshot(const ContextSnapshot& snapshot, BrowserAwarenessSuppressionReason reason);

std::optional<QString> normalizedHost(const std::optional<QString>& text);
// Lowercased words of the text, split at every character that is no letter, mark or digit.
QSet<QString> normalizedSearchTokens(const std::optional<QString>& text);

} // namespace BrowserAwarenessPolicy

} // namespace plumora
