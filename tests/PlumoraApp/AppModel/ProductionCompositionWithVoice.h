#pragma once

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/TaskWait.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {

// What the production composition's voice tests share: the voice agent switched on, a bundled
// companion with a voice, a granted microphone, and a user to sign in.

// A bundled pack as the build generates it, with the voice its manifest names.
inline CompanionPack bundledVoicePack(const QString& name)
{
    const QString folder = buildPath(QStringLiteral("resources/CompanionPacks/") + name);
    QFile manifest(folder + QStringLiteral("/manifest.json"));
    manifest.open(QIODevice::ReadOnly);
    return CompanionPack(CompanionPackManifest::decode(manifest.readAll()), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(folder));
}

class ProductionCompositionWithVoice : public ProductionComposition
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.voiceAgent = PlumoraFeatureAvailability::enabled;
        ProductionComposition::SetUp();
        // The companion a person has chosen, with the voice the agent speaks in.
        model->companionParts().companionScene->setSelectedPack(bundledVoicePack(QStringLiteral("Mochi")));
        permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::granted);
    }

    SimPrivacyPermissionBackend& permissions()
    {
        return static_cast<SimPrivacyPermissionBackend&>(platform.permissions->backend());
    }

    void signInAda()
    {
        const QString id =
            backend.addUser(QStringLiteral("ada@example.com"), QStringLiteral("correct horse"));
        const auto client = model->stateParts().backendClients.client(BackendAdapter::realtimeVoice);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->requestTimeout(), std::chrono::seconds(30));
        waitForTaskResult(
            client->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("correct horse")));
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = id;
        model->stateParts().access->setUserProfile(profile);
    }

    std::size_t mints() const
    {
        return backend.requestsTo(QStringLiteral("/functions/v1/realtime-voice")).size();
    }
};

} // namespace plumora::testing
