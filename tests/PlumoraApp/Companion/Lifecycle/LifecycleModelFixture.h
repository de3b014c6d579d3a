#pragma once

// The real model over the Sim platform and a virtual clock, with the build's shipped companions
// (Mochi, Tansy and Zuva, which a first start prefers), signed in and started as the application
// starts, with Mochi chosen on an earlier run.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace plumora::testing {

class LifecycleModel : public AppModelTestEnvironment
{
protected:
    void makeModel() { model = std::make_unique<AppModel>(environment()); }

    void signIn()
    {
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-1");
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }

    // Builds the model, signs in and starts up; Mochi's scene is installed.
    void startSignedIn()
    {
        if (!defaults->string(QStringLiteral("plumora.selectedPackID")))
            defaults->setString(QStringLiteral("plumora.selectedPackID"), QStringLiteral("mochi"));
        makeModel();
        signIn();
        model->lifecycle().bootstrap();
        ASSERT_TRUE(waitForScene());
    }

    bool waitForScene()
    {
        return waitUntil([&] { return model->companionParts().companionScene->companionScene() != nullptr; },
                         std::chrono::seconds(20));
    }

    QString selectedID() const
    {
        const CompanionPack* pack = model->companionParts().companionScene->selectedPack();
        return pack ? pack->id() : QString();
    }

    // The user's pack folder, where the catalog finds drop-in packs.
    QString dropInFolder(const QString& name) const
    {
        return paths.applicationSupport() + QStringLiteral("/CompanionPacks/") + name;
    }
    // Copies the generated pack folder `source` into the drop-in folder as `name`.
    void dropInCopy(const QString& source, const QString& name)
    {
        const QString target = dropInFolder(name);
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString copy = target + file.mid(source.size());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
            ASSERT_TRUE(QFile::copy(file, copy)) << copy.toStdString();
        }
    }

    void advance(double value) { clock.advance(seconds(value)); }
    // Moves the virtual clock on in small steps until `condition` holds, at most `limit` seconds.
    bool advanceUntil(const std::function<bool()>& condition, double limit)
    {
        for (double elapsed = 0; elapsed < limit; elapsed += step) {
            if (condition())
                return true;
            advance(step);
        }
        return condition();
    }
    static constexpr double step = 0.02;

    DesktopStageModel& stage() const { return *model->desktopSubsystemParts().stage->desktopStage; }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    QString presence() const { return stage().desktopPresenceMessage().value_or(QString()); }

    std::unique_ptr<AppModel> model;
};

} // namespace plumora::testing
