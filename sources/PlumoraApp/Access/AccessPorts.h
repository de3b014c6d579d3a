#pragma once

#include "PlumoraApp/Access/PlumoraAppAccessGate.h"
#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

#include <optional>

namespace plumora {

// Which form the sign-in sheet shows.
enum class PlumoraProfileAuthMode { signIn, createAccount };
PLUMORA_JSON_TEXT_ENUM(PlumoraProfileAuthMode, {PlumoraProfileAuthMode::signIn, "signIn"},
                       {PlumoraProfileAuthMode::createAccount, "createAccount"})

// The sign-in sheet's drafts and mode, owned by the sign-in controller, which follows the access
// part's profile editor through its signals (profileDraftsPrimed, guestAuthModePreferred).
class ProfileAuthDrafts
{
public:
    virtual ~ProfileAuthDrafts();
    // A signed-in profile's name and e-mail, and an empty password.
    void primeDrafts(const QString& displayName, const QString& email);
    // A guest opened the profile card: the sheet shows `mode` unless they have begun typing.
    void preferGuestAuthMode(PlumoraProfileAuthMode mode);

    virtual QString displayNameDraft() const = 0;
    virtual QString emailDraft() const = 0;
    virtual QString passwordDraft() const = 0;
    virtual void setDisplayNameDraft(const QString& draft) = 0;
    virtual void setEmailDraft(const QString& draft) = 0;
    virtual void setPasswordDraft(const QString& draft) = 0;
    // Switches the sheet to `mode` and clears its status line.
    virtual void setProfileAuthMode(PlumoraProfileAuthMode mode) = 0;
};

} // namespace plumora
