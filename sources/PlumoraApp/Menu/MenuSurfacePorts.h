#pragma once

#include "PlumoraApp/Access/AccessPorts.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

// What the menu surface asks of parts that later features own. Each is optional: while one is
// absent the calls that need it are skipped and its queries answer as noted. The owner of each
// tells the surface's lifecycle when the values it observes change (the handlers named below).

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

// The friends controller (absent: no chat selected, add panel closed, no gift on show).
// Changes: `handleFriendsAddPanelChange()`, `handleSelectedFriendChatChange()`,
// `handleFriendRosterCountChange()`, `refreshSystemModalPresented()` for the gifts,
// `requestComposerFocusIfNeeded()` for its chat focus token.
class MenuSurfaceFriendsPort
{
public:
    virtual ~MenuSurfaceFriendsPort();
    virtual std::optional<QString> selectedFriendChatID() const = 0;
    virtual bool friendsAddPanelPresented() const = 0;
    // A friend gift delivery is on show, or a pending gift has not been revealed yet.
    virtual bool friendGiftPresentationActive() const = 0;
    // The return key in the add-friend field.
    virtual void queueFriendDraftAction() = 0;
};

// The realtime voice descriptor broker and the onboarding's voice flag (absent: no pre-warm).
class MenuSurfaceVoicePort
{
public:
    virtual ~MenuSurfaceVoicePort();
    // The voice conversation would be the onboarding's.
    virtual bool shouldUseOnboardingVoicePrompt() const = 0;
    // Keeps a fresh session descriptor for this companion ready.
    virtual void prewarm(const QString& companionID, bool isOnboarding) = 0;
};

// The voice output's facts the settings row shows (absent: no voice profile, nobody speaks).
class MenuSurfaceVoiceOutputPort
{
public:
    virtual ~MenuSurfaceVoiceOutputPort();
    // The selected companion has a voice.
    virtual bool hasSelectedPackVoiceProfile() const = 0;
};

} // namespace plumora
