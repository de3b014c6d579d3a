#pragma once

#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "TestSupport/TaskWait.h"

#include <QNetworkAccessManager>
#include <QUrlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace plumora::testing {

inline const QString restUserA = QStringLiteral("0b4e28ba-2fa1-11d2-883f-0016d3cca427");
inline const QString restUserB = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");

// The production catalog on an in-memory backend; requests go straight to "/rest/v1" with a
// caller made here, since signing in belongs to the auth area.
class LocalRestTest : public ::testing::Test
{
protected:
    LocalBackendOptions options()
    {
        LocalBackendOptions options;
        options.apiKey = "local-key";
        options.jwtSecret = "local-secret-for-tests-only";
        return options;
    }

    static LocalCaller as(const QString& userId) { return LocalCaller{userId, {}, {}, Json::object()}; }
    static LocalCaller anonymous() { return LocalCaller{}; }

    LocalReply send(const QByteArray& method, const QString& path, const QString& query = {},
                    const QByteArray& body = {}, LocalHeaderList headers = {},
                    LocalCaller caller = as(restUserA))
    {
        LocalRequest request;
        request.method = method;
        request.path = path;
        request.query = QUrlQuery(query);
        request.headers = std::move(headers);
        request.body = body;
        return waitForTaskResult(backend.rest().handle(std::move(request), std::move(caller)));
    }
    LocalReply get(const QString& table, const QString& query, LocalCaller caller = as(restUserA),
                   LocalHeaderList headers = {})
    {
        return send("GET", QStringLiteral("/rest/v1/") + table, query, {}, std::move(headers),
                    std::move(caller));
    }
    LocalReply post(const QString& table, const Json& body, LocalCaller caller = as(restUserA),
                    LocalHeaderList headers = {}, const QString& query = {})
    {
        return send("POST", QStringLiteral("/rest/v1/") + table, query,
                    QByteArray::fromStdString(body.dump()), std::move(headers), std::move(caller));
    }
    LocalReply rpc(const QString& name, const Json& arguments, LocalCaller caller = as(restUserA),
                   LocalHeaderList headers = {})
    {
        return send("POST", QStringLiteral("/rest/v1/rpc/") + name, {},
                    QByteArray::fromStdString(arguments.dump()), std::move(headers), std::move(caller));
    }

    static Json bodyOf(const LocalReply& reply)
    {
        return reply.body.isEmpty() ? Json() : parseJson(reply.body);
    }
    static QString codeOf(const LocalReply& reply)
    {
        const Json body = bodyOf(reply);
        return body.is_object() && body.value("code", Json()).is_string()
                   ? QString::fromStdString(body["code"].get<std::string>())
                   : QString();
    }

    VirtualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    QNetworkAccessManager network;
    LocalBackend backend{options(), clock, network};
};

} // namespace plumora::testing
