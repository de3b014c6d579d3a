#include "PlumoraApp/Menu/MenuSurfaceSignInRelay.h"

namespace plumora {

PlumoraProfileAuthMode MenuSurfaceSignInRelay::profileAuthMode() const
{
    return target() ? target()->profileAuthMode() : PlumoraProfileAuthMode::signIn;
}

bool MenuSurfaceSignInRelay::profileAuthPending() const
{
    return target() && target()->profileAuthPending();
}

QString MenuSurfaceSignInRelay::displayNameDraft() const
{
    return target() ? target()->displayNameDraft() : QString();
}

void MenuSurfaceSignInRelay::updateProfileDisplayName()
{
    if (target())
        target()->updateProfileDisplayName();
}

void MenuSurfaceSignInRelay::submitProfileAuthentication()
{
    if (target())
        target()->submitProfileAuthentication();
}

void MenuSurfaceSignInRelay::uploadProfileAvatar(const QUrl& file)
{
    if (target())
        target()->uploadProfileAvatar(file);
}

void MenuSurfaceSignInRelay::noteProfileAvatarImportFailure(const QString& message, bool cancelled)
{
    if (target())
        target()->noteProfileAvatarImportFailure(message, cancelled);
}

} // namespace plumora
