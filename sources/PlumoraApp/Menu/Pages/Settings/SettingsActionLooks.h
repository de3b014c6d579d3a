#pragma once

#include "PlumoraServices/Updater/PlumoraUpdateAvailability.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// How one of the page's buttons looks now: its symbol, title, tint and states.
struct SettingsButtonLook
{
    Q_GADGET
    QML_VALUE_TYPE(settingsButtonLook)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    // Empty for the icon buttons, which carry a tooltip instead.
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // The fixed tint; unused while `usesSecondaryText` holds.
    Q_PROPERTY(QColor tint MEMBER tint CONSTANT)
    // The tint is the glass theme's secondary text colour, which only the view knows.
    Q_PROPERTY(bool usesSecondaryText MEMBER usesSecondaryText CONSTANT)
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled CONSTANT)

public:
    QString symbol;
    QString title;
    QColor tint;
    bool usesSecondaryText = false;
    bool isActive = false;
    bool isEnabled = true;
    bool operator==(const SettingsButtonLook&) const = default;
};

// The looks of the settings page's account and application buttons, as pure functions of the
// state they follow.
namespace SettingsActionLooks {

// The edit icon: a pencil that focuses the name field, or a check mark that saves a pending
// change; disabled while a save runs.
SettingsButtonLook editIcon(const QString& displayNameDraft, const QString& displayName,
                            bool nameFieldFocused, bool updatePending);
// The sign-out icon and Log Out are both off while a sign-in, sign-out or wallet request runs.
bool signOutEnabled(bool signInPending, bool walletPending);
SettingsButtonLook signOutIcon(bool signInPending, bool walletPending);
SettingsButtonLook logOutButton(bool signInPending, bool walletPending);
SettingsButtonLook feedbackToggle(bool formOpen);
SettingsButtonLook shutDownButton();
// The diagnostics journal's two actions: its folder in the file manager, a support bundle.
SettingsButtonLook revealDiagnosticsButton();
SettingsButtonLook exportDiagnosticsButton();
// Chosen by the updater's state alone; enabled exactly while the updater takes a check.
SettingsButtonLook checkForUpdatesButton(const PlumoraUpdateAvailability& availability,
                                         bool canCheckForUpdates);

} // namespace SettingsActionLooks

} // namespace plumora
