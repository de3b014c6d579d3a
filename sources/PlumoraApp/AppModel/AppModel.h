#pragma once

#include "PlumoraApp/AppModel/AppModelEnvironment.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Parts: one include per part.
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"

#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"

#include "PlumoraApp/Chat/CompanionIdentityStore.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"

#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
// [parts: includes] add yours above this line
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"

namespace plumora {

// The hub of the application model: builds every part from the environment it is given, hands
// each part the services and the other parts it needs, and exposes them to the views. It holds
// no logic of its own; an operation lives on the part that owns its state. `main` builds the one
// model; nothing reaches it through a global.
//
// Adding a part (one line in each marked block, so parallel additions merge as unions): the
// include above, the CONSTANT property, the accessor, the member (declared in construction
// order: members are destroyed in reverse, so a part dies before the parts it was handed), and
// its construction in AppModel.cpp.
class AppModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built once by main and handed to the views")
    // The status line, the updater's state and the bug report form.
    Q_PROPERTY(plumora::AppStatusModel* status READ status CONSTANT)
    // The global settings, permissions, launch at login and feature availability.
    Q_PROPERTY(plumora::AppSettingsModel* settings READ settings CONSTANT)
    // The companion: packs, selected pack, scenes, playback and its runtime state.
    Q_PROPERTY(plumora::CompanionSceneModel* companionScene READ companionScene CONSTANT)
    // Every animation the companion plays goes through it.
    Q_PROPERTY(plumora::CompanionPlaybackModel* companionPlayback READ companionPlayback CONSTANT)
    // Choosing the companion and loading its scenes.
    Q_PROPERTY(plumora::CompanionPackSelection* companionSelection READ companionSelection CONSTANT)
    // The desktop chat beside the companion: bubbles, reply preview, composer.
    Q_PROPERTY(plumora::DesktopChatModel* desktopChat READ desktopChat CONSTANT)
    // Whether the companion speaks, and stopping it.
    Q_PROPERTY(plumora::CompanionSpeechStateModel* companionSpeech READ companionSpeech CONSTANT)
    // [parts: properties] add yours above this line

public:
    explicit AppModel(const AppModelEnvironment& environment, QObject* parent = nullptr);
    ~AppModel() override;

    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    const AppModelEnvironment& environment() const { return m_environment; }

    AppStatusModel* status() const { return m_status.get(); }
    AppSettingsModel* settings() const { return m_settings.get(); }
    CompanionSceneModel* companionScene() const { return m_companionScene.get(); }
    CompanionPlaybackModel* companionPlayback() const { return m_companionPlayback.get(); }
    CompanionPackSelection* companionSelection() const { return m_companionSelection.get(); }
    CompanionIdentityStore* companionIdentity() const { return m_companionIdentity.get(); }
    DesktopChatModel* desktopChat() const { return m_desktopChat.get(); }
    CompanionSpeechStateModel* companionSpeech() const { return m_companionSpeech.get(); }
    // [parts: accessors] add yours above this line

    // Start-up, activation and quitting, as the shell calls them.
    ApplicationLifecycle& lifecycle() const { return *m_lifecycle; }

private:
    AppModelEnvironment m_environment;

    std::unique_ptr<AppStatusModel> m_status;
    std::unique_ptr<AppSettingsModel> m_settings;
    std::unique_ptr<CompanionSceneModel> m_companionScene;
    std::unique_ptr<CompanionPlaybackModel> m_companionPlayback;
    std::unique_ptr<CompanionSpeechStateModel> m_companionSpeech;
    std::unique_ptr<CompanionIdentityStore> m_companionIdentity;
    std::unique_ptr<DesktopChatModel> m_desktopChat;
    std::unique_ptr<CompanionPackSelection> m_companionSelection;
    // [parts: members] add yours above this line

    // Built last, after every part whose steps it calls, and destroyed first (see ~AppModel).
    std::unique_ptr<ApplicationLifecycle> m_lifecycle;
};

} // namespace plumora
