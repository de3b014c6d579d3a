#pragma once

#include "PlumoraApp/Access/AccessPorts.h"

#include <QString>
#include <QUrl>

namespace plumora {

// What the menu surface asks of parts that later features own. The surface holds each as a relay
// (MenuRoutingRelays) its owner's composition joins: until then the calls that need it do
// nothing and its queries answer as noted. The owner of each tells the surface's lifecycle when
// the values it observes change (the handlers named below).

// The sign-in sheet's controller (absent: sign-in mode, nothing pending, no draft; submits do
// nothing). Changes: `handleSignInModeChange()`, `handleSignInPendingChange()`.
class MenuSurfaceSignInPort
{
public:
    virtual ~MenuSurfaceSignInPort();
    virtual PlumoraProfileAuthMode profileAuthMode() const = 0;
    // A sign-in request is in progress.
    virtual bool profileAuthPending() const = 0;
    virtual QString displayNameDraft() const = 0;
    // Start the asynchronous operations; the surface does not wait for them.
    virtual void updateProfileDisplayName() = 0;
    virtual void submitProfileAuthentication() = 0;
    virtual void uploadProfileAvatar(const QUrl& file) = 0;
    // The avatar picker failed; a cancellation is ignored, anything else shown in the sign-in
    // sheet's status line.
    virtual void noteProfileAvatarImportFailure(const QString& message, bool cancelled) = 0;
};

// The friends page's add panel (absent: never open; Return in its field does nothing). Changes:
// `handleFriendsAddPanelChange()`.
class MenuSurfaceFriendsPort
{
public:
    virtual ~MenuSurfaceFriendsPort();
    virtual bool friendsAddPanelPresented() const = 0;
    // The panel's action on the typed public ID.
    virtual void queueFriendDraftAction() = 0;
};

} // namespace plumora
