#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace plumora {

// One remote feature flag as the analytics service evaluated it, kept as raw text so that the
// feature flags decide what it means: a Boolean flag is "true" or "false", a flag with a variant
// is the variant's text, and anything else is the value's JSON.
struct RemoteFeatureFlagValue
{
    enum class Kind { boolean, text, other };

    Kind kind = Kind::other;
    QString rawText;

    bool operator==(const RemoteFeatureFlagValue&) const = default;
};

using RemoteFeatureFlags = std::map<QString, RemoteFeatureFlagValue>;

namespace PostHogRemoteFlags {

// An answer of the flags endpoint (version 2: "flags" maps each key to its evaluation).
struct Answer
{
    RemoteFeatureFlags flags;
    // Some flags could not be evaluated and are missing; the ones known before stay.
    bool errorsWhileComputingFlags = false;
};

// Throws JsonDecodeError for a body that is not such an answer.
Answer decode(const QByteArray& body);

// A line for the developer diagnostics: the value and its type, "Optional(true) [Bool]",
// "Optional(\"soon\") [String]", or "nil [nil]" for a flag the service did not send.
QString rawDescription(const std::optional<RemoteFeatureFlagValue>& value);

} // namespace PostHogRemoteFlags

} // namespace plumora
