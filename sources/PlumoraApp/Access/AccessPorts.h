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

// The sign-in sheet's drafts and mode, owned by the sign-in controller.
class ProfileAuthDrafts
{
public:
    virtual ~ProfileAuthDrafts();
    virtual QString displayNameDraft() const = 0;
    virtual QString emailDraft() const = 0;
    virtual QString passwordDraft() const = 0;
    virtual void setDisplayNameDraft(const QString& draft) = 0;
    virtual void setEmailDraft(const QString& draft) = 0;
    virtual void setPasswordDraft(const QString& draft) = 0;
    // Switches the sheet to `mode` and clears its status line.
    virtual void setProfileAuthMode(PlumoraProfileAuthMode mode) = 0;
};

// What the access part asks of the menu panel's routing.
class AccessMenuRouting
{
public:
    virtual ~AccessMenuRouting();
    // Selects the settings tab through the tab rules (it holds the profile card; never locked).
    virtual void showSettingsTab() = 0;
    // Returns the panel to its home tab when the active tab is not visible now.
    virtual void showHomeIfActiveMenuTabHidden() = 0;
};

} // namespace plumora
