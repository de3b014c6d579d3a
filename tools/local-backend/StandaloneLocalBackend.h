#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Configuration/LocalBackendConfiguration.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace plumora {

class SpeechRecognitionEngine;

// fablewisp-local-backend's backend and transport, given what the program's embedded backend is
// given: the runtime configuration (the chat model, the voice vendor, the sign-in callback) and
// the engines' keys, the install's keys, the database, where a chat model may run, and the
// recogniser its voice agent hears with. Throws LocalStoreError when the database cannot be opened.
class StandaloneLocalBackend
{
public:
    struct Parts
    {
        Clock& clock;
        QNetworkAccessManager& network;
        // The platform's engine (makeDesktopSpeechRecognitionEngine() in the program).
        SpeechRecognitionEngine& speechRecognition;
        // The program's configuration, read from the same sources (its hosted address aside).
        PlumoraRuntimeConfig configuration;
        LocalBackendEngineKeys engineKeys;
        LocalBackendKeys keys;
        // Empty: in memory, gone when the program ends.
        QString databasePath;
        QList<QUrl> chatModelDiscovery;
    };

    explicit StandaloneLocalBackend(Parts parts);

    // Listens on 127.0.0.1 at `port` (0: a free one); false when it cannot.
    bool listen(quint16 port) { return m_server.start(port); }
    LocalBackend& backend() { return *m_backend; }
    LocalBackendServer& server() { return m_server; }

private:
    static LocalBackendOptions optionsFrom(const Parts& parts);

    std::unique_ptr<LocalBackend> m_backend;
    // Made after the backend it carries, so it goes first.
    LocalBackendServer m_server;
};

} // namespace plumora
