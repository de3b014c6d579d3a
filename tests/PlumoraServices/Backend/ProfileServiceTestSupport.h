#pragma once

#include "BackendTestSupport.h"
#include "ServiceCallSupport.h"

#include "PlumoraServices/Backend/SupabaseProfileService.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace plumora::testing {

using ProfileError = SupabaseProfileService::ServiceError;

// The profile service over a client of the loopback backend.
class ProfileServiceTest : public BackendTest
{
protected:
    SupabaseProfileService& service()
    {
        if (!m_service)
            m_service = std::make_unique<SupabaseProfileService>(makeClient(), clock);
        return *m_service;
    }

    template <typename T> ServiceCall<T> call(std::function<QCoro::Task<T>(TaskContext)> body)
    {
        return ServiceCall<T>(clock, std::move(body));
    }

    PlumoraUserProfile signIn()
    {
        return call<PlumoraUserProfile>([this](TaskContext context) {
                   return service().signIn(context, QString::fromLatin1(email),
                                           QString::fromLatin1(password));
               })
            .result();
    }

    // What the browser does with an authorisation address: where the service sends it back.
    QUrl browse(const QUrl& address)
    {
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        return QUrl(QString::fromUtf8(reply->rawHeader("Location")));
    }

    ServiceCall<PlumoraUserProfile> completeSignIn(const QUrl& callback)
    {
        return call<PlumoraUserProfile>(
            [this, callback](TaskContext context) { return service().handleCallback(context, callback); });
    }

    std::size_t requestCount() { return backend.server().requests().size(); }

private:
    std::unique_ptr<SupabaseProfileService> m_service;
};

} // namespace plumora::testing
