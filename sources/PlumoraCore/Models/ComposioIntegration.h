#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

// How far the user's link to a cloud app has come.
enum class ComposioIntegrationStatus { notConnected, pending, connected, needsReconnect };

// A cloud app the integrations service can connect, with the user's link to it.
struct ComposioIntegration
{
    // The toolkit's slug: the app's name on the wire.
    QString slug;
    QString name;
    QString description;
    std::optional<QUrl> logoURL;
    // The user's connected account, when there is one.
    std::optional<QString> connectedAccountID;
    ComposioIntegrationStatus status = ComposioIntegrationStatus::notConnected;

    // From a connected account's status word, in any letter case: "ACTIVE" is connected,
    // "INITIALIZING" and "INITIATED" pending, any other word needs a reconnect; no account at all
    // is not connected.
    static ComposioIntegrationStatus statusFromWire(const std::optional<QString>& wireStatus);

    bool operator==(const ComposioIntegration&) const = default;
};

} // namespace plumora
