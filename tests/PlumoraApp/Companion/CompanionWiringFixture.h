#pragma once

// The real model over the Sim platform, a virtual clock and the build's generated packs, for the
// tests of the companion's parts as the hub wires them.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {

class CompanionWiring : public AppModelTestEnvironment
{
protected:
    void SetUp() override { model = std::make_unique<AppModel>(environment()); }
    // The routines a test started end while everything they touch on their way out lives.
    void TearDown() override { testTasks.reset(); }

    // Selects `pack` and waits until its scenes are installed.
    void selectAndLoad(const CompanionPack& pack)
    {
        model->companionParts().companionSelection->setSelectedPack(pack, std::nullopt, true);
        ASSERT_TRUE(
            waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                      std::chrono::seconds(20)));
    }

    void signIn()
    {
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-1");
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }

    // Start-up as the application runs it, for a signed-in user: the default pack is chosen and
    // its scenes load.
    void bootstrapDefaultCompanion()
    {
        signIn();
        model->lifecycle().bootstrap();
        ASSERT_TRUE(
            waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                      std::chrono::seconds(20)));
    }

    std::optional<QString> baseClip() const
    {
        const auto& playback = model->companionParts().companionScene->companionPlayback();
        for (const auto& track : playback ? playback->tracks : std::vector<NativeSpineTrackPlayback>{})
            if (track.trackIndex == 0)
                return track.animationName;
        return std::nullopt;
    }

    std::unique_ptr<AppModel> model;
    // The owner of the routines a test starts on the model's parts.
    std::unique_ptr<QObject> testTasks = std::make_unique<QObject>();
};

} // namespace plumora::testing
