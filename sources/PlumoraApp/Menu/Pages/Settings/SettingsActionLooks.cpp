#include "PlumoraApp/Menu/Pages/Settings/SettingsActionLooks.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/MenuSharedRows.h"

namespace plumora::SettingsActionLooks {

namespace {
QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

SettingsButtonLook secondaryLook(const QString& symbol, const QString& title)
{
    return {.symbol = symbol, .title = title, .usesSecondaryText = true};
}
} // namespace

SettingsButtonLook editIcon(const QString& displayNameDraft, const QString& displayName,
                            bool nameFieldFocused, bool updatePending)
{
    if (MenuSharedRows::displayNameHasPendingChanges(displayNameDraft, displayName))
        return {.symbol = QStringLiteral("checkmark.circle.fill"),
                .tint = PlumoraChrome::accentB(),
                .isActive = true,
                .isEnabled = !updatePending};
    return {.symbol = QStringLiteral("square.and.pencil"),
            .tint = PlumoraChrome::accentA(),
            .isActive = nameFieldFocused,
            .isEnabled = !updatePending};
}

bool signOutEnabled(bool signInPending, bool walletPending)
{
    return !signInPending && !walletPending;
}

SettingsButtonLook signOutIcon(bool signInPending, bool walletPending)
{
    return {.symbol = QStringLiteral("rectangle.portrait.and.arrow.right"),
            .tint = PlumoraChrome::destructiveTint(),
            .isEnabled = signOutEnabled(signInPending, walletPending)};
}

SettingsButtonLook logOutButton(bool signInPending, bool walletPending)
{
    return {.symbol = QStringLiteral("rectangle.portrait.and.arrow.right"),
            .title = QStringLiteral("Log Out"),
            .tint = withOpacity(PlumoraChrome::destructiveTint(), 0.86),
            .isEnabled = signOutEnabled(signInPending, walletPending)};
}

SettingsButtonLook feedbackToggle(bool formOpen)
{
    if (formOpen)
        return {.symbol = QStringLiteral("gearshape"),
                .title = QStringLiteral("Settings"),
                .tint = PlumoraChrome::accentB(),
                .isActive = true};
    return secondaryLook(QStringLiteral("ladybug"), QStringLiteral("Send Feedback"));
}

SettingsButtonLook shutDownButton()
{
    return {.symbol = QStringLiteral("power"),
            .title = QStringLiteral("Shut Down"),
            .tint = withOpacity(PlumoraChrome::destructiveTint(), 0.86)};
}

SettingsButtonLook revealDiagnosticsButton()
{
    return secondaryLook(QStringLiteral("folder"), QStringLiteral("Reveal Folder"));
}

SettingsButtonLook exportDiagnosticsButton()
{
    return secondaryLook(QStringLiteral("square.and.arrow.up"), QStringLiteral("Export Bundle"));
}

SettingsButtonLook checkForUpdatesButton(const PlumoraUpdateAvailability& availability,
                                         bool canCheckForUpdates)
{
    using Kind = PlumoraUpdateAvailability::Kind;
    SettingsButtonLook look;
    switch (availability.kind) {
    case Kind::idle:
    case Kind::noUpdate:
        look = secondaryLook(QStringLiteral("arrow.trianglehead.clockwise"),
                             QStringLiteral("Check for Updates"));
        break;
    case Kind::checking:
        look = {.symbol = QStringLiteral("arrow.triangle.2.circlepath.circle.fill"),
                .title = QStringLiteral("Checking for Updates…"),
                .tint = PlumoraChrome::accentB()};
        break;
    case Kind::available:
        look = {.symbol = QStringLiteral("arrow.down.circle.fill"),
                .title = QStringLiteral("Update Available"),
                .tint = PlumoraChrome::warmTint(),
                .isActive = true};
        break;
    case Kind::readyToInstall:
        look = {.symbol = QStringLiteral("arrow.down.circle.fill"),
                .title = QStringLiteral("Restart to Update"),
                .tint = PlumoraChrome::warmTint(),
                .isActive = true};
        break;
    case Kind::error:
        look = secondaryLook(QStringLiteral("exclamationmark.arrow.triangle.2.circlepath"),
                             QStringLiteral("Check for Updates"));
        break;
    }
    look.isEnabled = canCheckForUpdates;
    return look;
}

} // namespace plumora::SettingsActionLooks
