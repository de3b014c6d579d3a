#pragma once

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {

// The model as the program builds it: the Sim platform, backend clients against the local
// backend and a chat history store, so every part that waits on a client or a secret is built.
class ProductionComposition : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        BackendConfiguration backendConfiguration;
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.chatHistorySecrets = &chatHistorySecrets;
        env.analytics = analyticsService;
        model = std::make_unique<AppModel>(env);
    }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    // None unless a fixture sets one before the model is built.
    PostHogAnalyticsService* analyticsService = nullptr;
    std::unique_ptr<AppModel> model;
};

} // namespace plumora::testing
