#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace plumora::testing {

inline const QString adaId = QStringLiteral("6f1c2d3e-4b5a-4c6d-8e7f-9a0b1c2d3e4f");
inline const QString bobId = QStringLiteral("0a1b2c3d-4e5f-4a6b-9c7d-8e9f0a1b2c3d");

inline LocalCaller signedInCaller(const QString& userId)
{
    LocalCaller caller;
    caller.userId = userId;
    return caller;
}

// The production backend in memory, its functions called as a signed-in or anonymous caller.
class LocalFunctionsTest : public VirtualClockTest
{
protected:
    static LocalBackendOptions localOptions(SpeechRecognitionEngine* recognition = nullptr)
    {
        LocalBackendOptions options;
        options.speechRecognition = recognition;
        options.apiKey = "local-install-key";
        options.jwtSecret = "local-install-secret";
        // No chat model, whatever runs on this machine: the summary is built without one.
        options.chatModel.discoveryUrls = {};
        return options;
    }

    LocalReply call(const QString& name, const LocalCaller& caller, QByteArray body)
    {
        LocalRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/functions/v1/") + name;
        request.headers = {{"Content-Type", "application/json"}};
        request.body = std::move(body);
        return waitForTaskResult(backend.functions().handle(std::move(request), caller));
    }

    LocalReply call(const QString& name, const LocalCaller& caller, const Json& body)
    {
        return call(name, caller, QByteArray::fromStdString(body.dump()));
    }

    QNetworkAccessManager network;
    // The voice agent's hearing, scripted.
    SimSpeechRecognitionEngine recognition;
    LocalBackend backend{localOptions(&recognition), clock, network};
};

inline Json bodyOf(const LocalReply& reply)
{
    return parseJson(reply.body);
}

} // namespace plumora::testing
