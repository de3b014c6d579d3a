#pragma once

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AppStatusModel;
class MenuHeaderModel;
class MenuReleaseNotesModel;
class MenuRoutingModel;
class MenuScaffoldModel;

// The model's parts the tray's panel (MenuPanelRoot.qml) builds its surface over, handed to it as
// one value; its pages read them through the surface. QML holds it as a value type, so its parts
// are pointers: the root starts with an empty one until the panel's window hands it the model's.
// The surface shows once `menu` and `scaffold` are there. What the window calls itself it is given
// as a reference (MenuPanelWindow::Parts). The parts outlive the panel.
struct MenuPanelParts
{
    Q_GADGET
    QML_VALUE_TYPE(menuPanelParts)
    Q_MOC_INCLUDE("PlumoraApp/Access/AccessModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/MenuHeaderModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/MenuReleaseNotesModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/MenuRoutingModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/MenuScaffoldModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Settings/AppStatusModel.h")
    // The routing: tabs, the active route, the surface's shared state and lifecycle.
    Q_PROPERTY(plumora::MenuRoutingModel* menu MEMBER menu)
    // Which page shows and how the panel is sized.
    Q_PROPERTY(plumora::MenuScaffoldModel* scaffold MEMBER scaffold)
    // The release notes shown on their route.
    Q_PROPERTY(plumora::MenuReleaseNotesModel* releaseNotes MEMBER releaseNotes)
    // The header: tab bar, drag handle and hint.
    Q_PROPERTY(plumora::MenuHeaderModel* header MEMBER header)
    // Who is signed in, and what the access gate allows.
    Q_PROPERTY(plumora::AccessModel* access MEMBER access)
    // The app's one-line status and the notice of a recovered unclean exit.
    Q_PROPERTY(plumora::AppStatusModel* status MEMBER status)

public:
    MenuRoutingModel* menu = nullptr;
    MenuScaffoldModel* scaffold = nullptr;
    MenuReleaseNotesModel* releaseNotes = nullptr;
    MenuHeaderModel* header = nullptr;
    AccessModel* access = nullptr;
    AppStatusModel* status = nullptr;
};

} // namespace plumora
