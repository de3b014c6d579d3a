#pragma once

#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechFunction.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechRequests.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <memory>

namespace plumora::testing {

// The "ai-tts" function called directly, with the bodies the real client makes.
class LocalSpeechFunctionTest : public VirtualClockTest
{
protected:
    static constexpr auto voice = "21m00Tcm4TlvDq8ikWAM";

    std::unique_ptr<LocalSpeechFunction> makeFunction(LocalSpeechSettings settings = {})
    {
        return std::make_unique<LocalSpeechFunction>(std::move(settings), clock, network);
    }

    // What the client sends for one line.
    static Json clientBody(const QString& text,
                           ElevenLabsSpeechRequestKind kind = ElevenLabsSpeechRequestKind::timed,
                           std::optional<QString> voiceConfig = std::nullopt,
                           const QString& voiceID = QString::fromLatin1(voice))
    {
        return ElevenLabsSpeechRequests::makeAITTSRequestBody(
            text, voiceID, voiceConfig, QStringLiteral("zuva"), QStringLiteral("desktopReply"), kind,
            QStringLiteral("Europe/Berlin"));
    }

    static LocalRequest request(QByteArray body, QByteArray method = "POST")
    {
        return LocalRequest{.method = std::move(method),
                            .path = QStringLiteral("/functions/v1/ai-tts"),
                            .query = {},
                            .headers = {{"Content-Type", "application/json"}},
                            .body = std::move(body)};
    }
    static LocalRequest request(const Json& body) { return request(QByteArray::fromStdString(body.dump())); }

    QCoro::Task<LocalReply> start(LocalSpeechFunction& function, const Json& body)
    {
        return function.handle(request(body), signedIn);
    }
    LocalReply answer(LocalSpeechFunction& function, const Json& body)
    {
        return waitForTaskResult(start(function, body));
    }

    LocalCaller signedIn{.userId = QStringLiteral("6f1c1f7e-3a43-4b55-9d0c-0c1f3a6a9b11"),
                         .sessionId = QStringLiteral("session-1"),
                         .accessToken = QStringLiteral("token"),
                         .claims = Json::object()};
    QNetworkAccessManager network;
};

} // namespace plumora::testing
