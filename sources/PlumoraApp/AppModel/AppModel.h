#pragma once

#include "PlumoraApp/AppModel/AppModelEnvironment.h"
#include "PlumoraServices/Backend/BackendClientSet.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Parts: one include per part.
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

#include "PlumoraApp/Access/AccessModel.h"

#include "PlumoraApp/Shop/ShopStateModel.h"

#include "PlumoraApp/Nook/NookPresentationModel.h"

#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"

#include "PlumoraApp/Progression/ProgressionDisplayModel.h"

#include "PlumoraApp/UserState/UserStateModel.h"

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
    // The profile, the access gate's verdict and whether companion features are unlocked.
    Q_PROPERTY(plumora::AccessModel* access READ access CONSTANT)
    // The token wallet and the shop's state.
    Q_PROPERTY(plumora::ShopStateModel* shop READ shop CONSTANT)
    // The nook's presentation under the notch.
    Q_PROPERTY(plumora::NookPresentationModel* nook READ nook CONSTANT)
    // The community chat's state and whether its composer may send.
    Q_PROPERTY(plumora::CommunityChatStateModel* communityChat READ communityChat CONSTANT)
    // The menu panel's tabs and routes, and its open and close bookkeeping.
    Q_PROPERTY(plumora::MenuRoutingModel* menu READ menu CONSTANT)
    // The floating pet and sleep effects.
    Q_PROPERTY(plumora::ProgressionDisplayModel* progressionDisplay READ progressionDisplay CONSTANT)
    // Each signed-in user's care, progression, inventory and ledgers, and the care warnings.
    Q_PROPERTY(plumora::UserStateModel* userState READ userState CONSTANT)
    // [parts: properties] add yours above this line

public:
    explicit AppModel(const AppModelEnvironment& environment, QObject* parent = nullptr);
    ~AppModel() override;

    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    const AppModelEnvironment& environment() const { return m_environment; }
    // Each backend adapter's client, made once with its request time-out.
    const BackendClientSet& backendClients() const { return m_backendClients; }

    AppStatusModel* status() const { return m_status.get(); }
    AppSettingsModel* settings() const { return m_settings.get(); }
    AccessModel* access() const { return m_access.get(); }
    ShopStateModel* shop() const { return m_shop.get(); }
    NookPresentationModel* nook() const { return m_nook.get(); }
    CommunityChatStateModel* communityChat() const { return m_communityChat.get(); }
    MenuRoutingModel* menu() const { return m_menu.get(); }
    ProgressionDisplayModel* progressionDisplay() const { return m_progressionDisplay.get(); }
    UserStateModel* userState() const { return m_userState.get(); }
    // [parts: accessors] add yours above this line

    // Start-up, activation and quitting, as the shell calls them.
    ApplicationLifecycle& lifecycle() const { return *m_lifecycle; }

private:
    AppModelEnvironment m_environment;
    BackendClientSet m_backendClients;

    std::unique_ptr<AppStatusModel> m_status;
    std::unique_ptr<AppSettingsModel> m_settings;
    std::unique_ptr<AccessModel> m_access;
    std::unique_ptr<ShopStateModel> m_shop;
    std::unique_ptr<NookPresentationModel> m_nook;
    std::unique_ptr<CommunityChatStateModel> m_communityChat;
    std::unique_ptr<MenuRoutingModel> m_menu;
    std::unique_ptr<ProgressionDisplayModel> m_progressionDisplay;
    std::unique_ptr<UserStateModel> m_userState;
    // [parts: members] add yours above this line

    // Built last, after every part whose steps it calls, and destroyed first (see ~AppModel).
    std::unique_ptr<ApplicationLifecycle> m_lifecycle;
};

} // namespace plumora
