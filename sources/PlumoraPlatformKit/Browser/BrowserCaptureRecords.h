#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace plumora {

// What capture can deliver for a browser.
enum class BrowserTabCaptureSupportLevel { unsupported, titleOnly, titleAndURL };

// How one way of asking the browser fared: not tried, answered, answered nothing usable, or
// raised an error.
enum class BrowserAwarenessTransportStatus { skipped, succeeded, missing, failed };
PLUMORA_JSON_TEXT_ENUM(BrowserAwarenessTransportStatus, {BrowserAwarenessTransportStatus::skipped, "skipped"},
                       {BrowserAwarenessTransportStatus::succeeded, "succeeded"},
                       {BrowserAwarenessTransportStatus::missing, "missing"},
                       {BrowserAwarenessTransportStatus::failed, "failed"})

namespace BrowserAwarenessTransportStatuses {
QString debugLabel(BrowserAwarenessTransportStatus status);
} // namespace BrowserAwarenessTransportStatuses

// One transport's outcome, for the developer panels.
struct BrowserAwarenessTransportDiagnostic
{
    BrowserAwarenessTransportStatus status = BrowserAwarenessTransportStatus::skipped;
    // What the transport delivered, or a short summary of it.
    std::optional<QString> value;
    // Why it delivered nothing.
    std::optional<QString> detail;

    // The status label, then ": " and the value (or else the detail) when there is one.
    QString debugSummary() const;

    bool operator==(const BrowserAwarenessTransportDiagnostic&) const = default;
    static constexpr auto jsonFields()
    {
        using R = BrowserAwarenessTransportDiagnostic;
        return std::tuple{record::field("status", &R::status), record::field("value", &R::value),
                          record::field("detail", &R::detail)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(BrowserAwarenessTransportDiagnostic);

// What the awareness engine did with its last good tabs on one capture. Its JSON form is an
// object with exactly one member named after the case, which the record coder cannot express,
// so it is coded by hand below.
class BrowserAwarenessCacheState
{
public:
    struct None
    {
        bool operator==(const None&) const = default;
    };
    struct StoredFreshSignal
    {
        bool operator==(const StoredFreshSignal&) const = default;
    };
    struct ReusedLastGoodSignal
    {
        std::int64_t missCount = 0;
        bool operator==(const ReusedLastGoodSignal&) const = default;
    };
    struct ClearedAfterMissThreshold
    {
        std::int64_t missCount = 0;
        bool operator==(const ClearedAfterMissThreshold&) const = default;
    };
    using Value = std::variant<None, StoredFreshSignal, ReusedLastGoodSignal, ClearedAfterMissThreshold>;

    BrowserAwarenessCacheState() = default;
    static BrowserAwarenessCacheState none() { return {None{}}; }
    static BrowserAwarenessCacheState storedFreshSignal() { return {StoredFreshSignal{}}; }
    static BrowserAwarenessCacheState reusedLastGoodSignal(std::int64_t missCount)
    {
        return {ReusedLastGoodSignal{missCount}};
    }
    static BrowserAwarenessCacheState clearedAfterMissThreshold(std::int64_t missCount)
    {
        return {ClearedAfterMissThreshold{missCount}};
    }

    const Value& value() const { return m_value; }
    QString debugLabel() const;

    bool operator==(const BrowserAwarenessCacheState&) const = default;

private:
    BrowserAwarenessCacheState(Value value) : m_value(value) {}
    Value m_value;
};
void to_json(Json& json, const BrowserAwarenessCacheState& state);
// Fails with "Invalid number of keys found, expected one." unless the object has one member.
void from_json(const Json& json, BrowserAwarenessCacheState& state);
std::size_t qHash(const BrowserAwarenessCacheState& state, std::size_t seed = 0);

// The diagnostics of one browser capture: one per transport, and what the cache did.
struct BrowserAwarenessObservation
{
    BrowserAwarenessTransportDiagnostic focusedWindowTransport;
    BrowserAwarenessTransportDiagnostic scriptedTransport;
    BrowserAwarenessTransportDiagnostic accessibilityTransport;
    BrowserAwarenessTransportDiagnostic windowServerTransport;
    BrowserAwarenessCacheState cacheState;

    bool operator==(const BrowserAwarenessObservation&) const = default;
};
// All five members are required.
void to_json(Json& json, const BrowserAwarenessObservation& observation);
void from_json(const Json& json, BrowserAwarenessObservation& observation);
std::size_t qHash(const BrowserAwarenessObservation& observation, std::size_t seed = 0);

// A context snapshot with the browser diagnostics, when a browser capture took place.
struct BrowserAwarenessCaptureResult
{
    ContextSnapshot snapshot;
    std::optional<BrowserAwarenessObservation> observation;
};

// One capture of the frontmost browser: at most one tab.
struct ObservedBrowserContext
{
    std::vector<BrowserTabSnapshot> browserTabs;
    BrowserAwarenessObservation observation;
};

// The scripted transport's reading.
struct ScriptedBrowserTabContext
{
    std::optional<QString> title;
    std::optional<QString> urlString;
    BrowserTabMetadataSource titleSource = BrowserTabMetadataSource::scriptedActiveTab;
    BrowserTabMetadataSource urlSource = BrowserTabMetadataSource::scriptedActiveTab;
    bool operator==(const ScriptedBrowserTabContext&) const = default;
};

struct ScriptedBrowserTabCapture
{
    std::optional<ScriptedBrowserTabContext> context;
    // The error text when the scripted query failed.
    std::optional<QString> failureDetail;
    // The desktop has no way to script the browser at all: the transport was not tried.
    bool transportUnavailable = false;
    bool operator==(const ScriptedBrowserTabCapture&) const = default;
};

// The accessibility transport's reading.
struct AccessibilityBrowserContext
{
    std::optional<QString> title;
    std::optional<QString> urlString;
    BrowserTabMetadataSource titleSource = BrowserTabMetadataSource::accessibilityWindowTitle;
    BrowserTabMetadataSource urlSource = BrowserTabMetadataSource::accessibilityWindowTitle;
    bool operator==(const AccessibilityBrowserContext&) const = default;
};

// The frontmost application as the capture sees it.
struct BrowserApplication
{
    // The desktop-file id (or another id the identity table knows).
    std::optional<QString> bundleIdentifier;
    // The application's display name.
    std::optional<QString> localizedName;
    std::int32_t processIdentifier = 0;
    bool operator==(const BrowserApplication&) const = default;
};

} // namespace plumora
