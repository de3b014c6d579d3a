#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstddef>

namespace plumora {

class SpeechRecognitionEngine;

// The OpenAI-compatible chat-completions server the chat function streams from. With no
// address set, the discovery addresses are tried at start; the program gives the usual local
// ports, so that nothing else (a test) ever asks whatever happens to listen on this machine.
struct LocalChatModelSettings
{
    QUrl baseUrl;   // ".../v1"; empty: discover
    QString model;  // empty: the server's first model
    QString apiKey; // from the secret store; never logged
    // Where to look when no address is set, first answer wins; empty turns discovery off.
    QList<QUrl> discoveryUrls;

    // Ollama's port 11434, then llama.cpp's server on 8080.
    static QList<QUrl> usualLocalServers()
    {
        return {QUrl(QStringLiteral("http://127.0.0.1:11434/v1")),
                QUrl(QStringLiteral("http://127.0.0.1:8080/v1"))};
    }
};

// Speech: the voice vendor when a key is set, otherwise espeak-ng on this machine.
struct LocalSpeechSettings
{
    QUrl vendorBaseUrl;
    QString vendorApiKey;   // from the secret store; never logged
    QString espeakDataPath; // empty: the library's default
};

struct LocalBackendOptions
{
    // The database file; empty keeps everything in memory (tests).
    QString databasePath;
    // The per-install key every request must carry ("apikey" header, or the bearer of a
    // signed-out caller); requests without it are refused.
    QByteArray apiKey;
    // Signs and checks the access tokens (HS256).
    QByteArray jwtSecret;
    // Where the sign-in callback sends the browser ("fablewisp://auth-callback").
    QString redirectUrl = QStringLiteral("fablewisp://auth-callback");
    std::chrono::seconds accessTokenLifetime{3600};
    LocalChatModelSettings chatModel;
    LocalSpeechSettings speech;
    // What the voice agent hears with (not owned; it outlives the backend); none: the agent
    // serves no one.
    SpeechRecognitionEngine* speechRecognition = nullptr;
    // Bounds against a runaway or hostile local caller.
    std::size_t maxRequestBytes = 16 * 1024 * 1024;
    int maxRequestsPerSecond = 200;
    // Sign-ups: up to this many at once, refilled at that many per window.
    int maxSignUpsPerWindow = 30;
    std::chrono::seconds signUpWindow{300};
    // From a request's first byte to its last: a caller trickling it in is cut off then.
    std::chrono::seconds requestArrivalLimit{30};
    // How long a connection may wait for its next request before it is closed.
    std::chrono::seconds idleConnectionLimit{60};
    // The same for a connection that has not presented the key yet, and how many of those may
    // be open at once (the oldest goes when one more comes).
    std::chrono::seconds keylessConnectionLimit{5};
    int maxKeylessConnections = 128;
    // What one WebSocket may have queued for a caller that does not read before it is closed.
    qint64 maxWebSocketQueuedBytes = 8 * 1024 * 1024;
    // The shortest emoji cooldown the backend keeps between one sender's deliveries on a
    // friendship, whatever shorter one a caller asks for.
    std::chrono::seconds minimumEmojiCooldown{120};
};

} // namespace plumora
