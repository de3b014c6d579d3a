#pragma once

#include "PlumoraApp/Menu/MenuSurfacePorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The sign-in sheet as the menu surface's lifecycle and shared rows hold it from their
// construction on. The account is built after the menu and from it: the menu's composition makes
// the relay first and hands it to the routing, which hands it on, and the account's composition
// joins the account for its lifetime (Joined). Until one joins, and after it leaves, the sheet is
// in sign-in mode with nothing pending and no draft, and its submits do nothing. Main thread.
class MenuSurfaceSignInRelay final : public MenuSurfaceSignInPort, public JoinedRelay<MenuSurfaceSignInPort>
{
public:
    PlumoraProfileAuthMode profileAuthMode() const override;
    bool profileAuthPending() const override;
    QString displayNameDraft() const override;
    void updateProfileDisplayName() override;
    void submitProfileAuthentication() override;
    void uploadProfileAvatar(const QUrl& file) override;
    void noteProfileAvatarImportFailure(const QString& message, bool cancelled) override;
};

} // namespace plumora
