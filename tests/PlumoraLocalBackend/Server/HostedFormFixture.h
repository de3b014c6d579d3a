#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "TestSupport/EventLoopWait.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace plumora::testing {

inline const QByteArray hostedFormKey = "install-key-for-hosted-form";

// What came back over the socket, whole.
struct WireAnswer
{
    int status = 0;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    Json json() const { return parseJson(body); }
};

// The production backend behind its real loopback server; requests go over HTTP as a hosted
// project's clients send them, accounts are made by signing up.
class HostedFormTest : public ::testing::Test
{
protected:
    virtual LocalBackendOptions options()
    {
        LocalBackendOptions options;
        options.apiKey = hostedFormKey;
        options.jwtSecret = QByteArray(64, 'f');
        options.maxRequestsPerSecond = 100000;
        options.chatModel.discoveryUrls.clear();
        return options;
    }

    void SetUp() override
    {
        backend = std::make_unique<LocalBackend>(options(), clock, network);
        server = std::make_unique<LocalBackendServer>(*backend);
        ASSERT_TRUE(server->start());
    }

    // `bearer` empty: the key alone, as a signed-out client sends it.
    WireAnswer send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                    QList<QPair<QByteArray, QByteArray>> headers = {}, const QString& bearer = {})
    {
        QNetworkRequest request(QUrl(server->baseUrl().toString() + pathAndQuery));
        request.setRawHeader("apikey", hostedFormKey);
        request.setRawHeader("Authorization",
                             "Bearer " + (bearer.isEmpty() ? hostedFormKey : bearer.toLatin1()));
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        QBuffer payload;
        payload.setData(body);
        // A HEAD sent as a custom verb would wait for the body the head announces.
        std::unique_ptr<QNetworkReply> reply(
            method == "HEAD" ? network.head(request) : network.sendCustomRequest(request, method, &payload));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        WireAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.headers = reply->rawHeaderPairs();
        answer.body = reply->readAll();
        return answer;
    }

    struct Account
    {
        QString token;
        QString userId;
    };
    // A new account, from a password sign-up.
    Account signUp(const QString& email) { return passwordSession(QStringLiteral("/auth/v1/signup"), email); }
    // A fresh session of an account signed up before, as a program signs in again.
    Account signIn(const QString& email)
    {
        return passwordSession(QStringLiteral("/auth/v1/token?grant_type=password"), email);
    }
    Account passwordSession(const QString& path, const QString& email)
    {
        const WireAnswer answer =
            send("POST", path,
                 QByteArray::fromStdString(
                     Json{{"email", email.toStdString()}, {"password", "correct horse 9"}}.dump()));
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        const Json body = answer.json();
        return {QString::fromStdString(body.value("access_token", "")),
                QString::fromStdString(body.value(Json::json_pointer("/user/id"), ""))};
    }

    VirtualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    QNetworkAccessManager network;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalBackendServer> server;
};

} // namespace plumora::testing
