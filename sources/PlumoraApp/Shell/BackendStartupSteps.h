#pragma once

#include "PlumoraLocalBackend/Configuration/LocalBackendConfiguration.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace plumora {

class LocalBackendServer;
class PlumoraSecretStore;
class SpeechRecognitionEngine;

// The steps BackendStartup is handed for the local backend, each with the program's own answer
// below; tests hand in their own where a real one would reach the desktop.

// Has the install's keys.
class LocalBackendKeyLoading
{
public:
    virtual ~LocalBackendKeyLoading();
    // Loads the keys, or creates them the first time; `folder` (the application-support folder)
    // keeps them where `secrets` cannot. Throws when they can be neither read nor made.
    virtual QCoro::Task<LocalBackendKeys> loadKeys(PlumoraSecretStore& secrets, QString folder) = 0;
};

// Starts the local backend's transport listening, on the local backend's thread.
class LocalBackendListening
{
public:
    virtual ~LocalBackendListening();
    // False when it cannot; `folder` is the application-support folder.
    virtual bool listen(LocalBackendServer& server, const QString& folder) = 0;
};

// Makes, on the local backend's thread, what its voice agent hears with.
class SpeechRecognitionEngineFactory
{
public:
    virtual ~SpeechRecognitionEngineFactory();
    // None: the local backend serves no conversation.
    virtual std::unique_ptr<SpeechRecognitionEngine> makeSpeechRecognitionEngine() = 0;
};

// The install's keys, made once and kept in the secret store (or a private file in the folder
// when the store cannot).
class InstallKeyLoading final : public LocalBackendKeyLoading
{
public:
    QCoro::Task<LocalBackendKeys> loadKeys(PlumoraSecretStore& secrets, QString folder) override;
};

// The install's own loopback port, chosen once and kept in the folder.
class InstallPortListening final : public LocalBackendListening
{
public:
    bool listen(LocalBackendServer& server, const QString& folder) override;
};

// The platform's recogniser over the installed module and model.
class DesktopSpeechRecognitionEngineFactory final : public SpeechRecognitionEngineFactory
{
public:
    std::unique_ptr<SpeechRecognitionEngine> makeSpeechRecognitionEngine() override;
};

} // namespace plumora
