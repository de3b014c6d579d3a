#pragma once

#include "PlumoraLocalBackend/Auth/LocalAuthService.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {

// The local backend in memory on a virtual clock, driven through handle() as the loopback
// server would. Passwords are hashed with a small scrypt cost so the tests stay quick.
class LocalAuthTest : public VirtualClockTest
{
protected:
    static constexpr auto apiKey = "install-key";
    static constexpr auto email = "ada@example.com";
    static constexpr auto password = "correct horse";

    LocalAuthTest()
    {
        LocalBackendOptions options;
        options.apiKey = apiKey;
        options.jwtSecret = "a-secret-of-this-install-only-0123456789";
        options.accessTokenLifetime = std::chrono::seconds(3600);
        backend = std::make_unique<LocalBackend>(options, clock, network);
        auth().setPasswordHashCost(LocalScryptCost{4, 8, 1});
        adaId = auth().createUser(QString::fromLatin1(email), QString::fromLatin1(password));
    }

    LocalAuthService& auth() { return backend->auth(); }

    LocalReply send(QByteArray method, const QString& path, const QString& query = {},
                    const Json& body = nullptr, const QString& bearer = QString::fromLatin1(apiKey))
    {
        LocalRequest request;
        request.method = std::move(method);
        request.path = path;
        request.query = QUrlQuery(query);
        request.headers.emplaceBack("apikey", apiKey);
        if (!bearer.isEmpty())
            request.headers.emplaceBack("Authorization", "Bearer " + bearer.toUtf8());
        if (!body.is_null()) {
            request.headers.emplaceBack("Content-Type", "application/json");
            request.body = QByteArray::fromStdString(body.dump());
        }
        return waitForTaskResult(backend->handle(std::move(request)));
    }

    static Json bodyOf(const LocalReply& reply)
    {
        return reply.body.isEmpty() ? Json() : parseJson(reply.body);
    }

    // The session answer of a password sign-in; fails the test when refused.
    Json signIn(const char* address = email, const char* secret = password)
    {
        const LocalReply reply =
            send("POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=password"),
                 Json{{"email", address}, {"password", secret}});
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return bodyOf(reply);
    }

    LocalReply refresh(const Json& session)
    {
        return send("POST", QStringLiteral("/auth/v1/token"), QStringLiteral("grant_type=refresh_token"),
                    Json{{"refresh_token", session.at("refresh_token")}});
    }

    LocalReply currentUser(const Json& session)
    {
        return send("GET", QStringLiteral("/auth/v1/user"), {}, nullptr, accessTokenOf(session));
    }

    static QString accessTokenOf(const Json& session)
    {
        return QString::fromStdString(session.at("access_token").get<std::string>());
    }

    static std::string errorCodeOf(const LocalReply& reply)
    {
        const Json body = bodyOf(reply);
        return body.is_object() && body.contains("error_code") ? body["error_code"].get<std::string>()
                                                               : std::string();
    }

    QNetworkAccessManager network;
    std::unique_ptr<LocalBackend> backend;
    QString adaId;
};

} // namespace plumora::testing
