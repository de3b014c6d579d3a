#pragma once

#include <QString>
#include <QUrl>

#include <map>
#include <optional>

namespace plumora {

// The backend-minted start of one voice conversation: a short-lived signed WebSocket address of
// the voice agent, with the prompt and variables the backend prepared for the companion.
struct RealtimeVoiceStartDescriptor
{
    QString provider;
    // Used unchanged; its query holds the signature, so it is never written to a log.
    QUrl signedURL;
    std::optional<int> expiresInSeconds;
    std::optional<QString> basePrompt;
    std::optional<std::map<QString, QString>> dynamicVariables;

    bool operator==(const RealtimeVoiceStartDescriptor&) const = default;
};

} // namespace plumora
