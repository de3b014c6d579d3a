#pragma once

#include "PlumoraApp/Access/AccessPorts.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// What the guest's sign-in page and its provider row show for a given sign-in sheet state: which
// controls are enabled, which one shows a progress indicator, the help texts, the hover
// identifiers, the tile tint and the hover lift. Pure; the views only draw what these answer.
namespace ProfileSignInRules {

// The parts of the sign-in sheet state the controls read.
struct RequestState
{
    bool pending = false;
    bool walletPending = false;
    std::optional<QString> pendingOAuthProviderID;
};

// Every control is disabled while any account or wallet request runs.
bool controlsEnabled(const RequestState& state);

// One of the two mode buttons, which also submit.
struct ActionButton
{
    // The form of this button is the one shown: a press submits, Return answers it.
    bool isActive = false;
    bool enabled = true;
    // The progress indicator stands in for the symbol.
    bool showsProgress = false;
    QString symbol;
    QString title;
    QString hoverID;
    bool operator==(const ActionButton&) const = default;
};
ActionButton actionButton(PlumoraProfileAuthMode button, PlumoraProfileAuthMode shownMode,
                          const RequestState& state);

// The way out of a provider sign-in that waits on the browser, shown under the status line.
bool showsTryAnotherMethod(bool isAuthenticated, const RequestState& state);

// A provider control (the Google button, a compact tile): `providerID` is the identifier its
// waiting request holds, `displayName` its name in help texts.
struct ProviderButton
{
    bool enabled = true;
    bool showsProgress = false;
    QString helpText;
    bool operator==(const ProviderButton&) const = default;
};
ProviderButton providerButton(const QString& providerID, const QString& displayName,
                              const RequestState& state);

// The e-mail option: never a progress indicator.
ProviderButton emailOptionButton(const RequestState& state);

// The wallet button: progress while the wallet sign-in waits; no help text.
ProviderButton walletButton(const RequestState& state);

// The tile for a provider that cannot be used yet.
QString unavailableHelpText(const QString& title);

// What stands for a provider (Google, Discord, X): its button, or the inert tile when the backend
// does not offer it.
enum class OAuthEntry { button, unavailableTile };
OAuthEntry oauthEntry(const QStringList& offeredProviders, const QString& provider);

// What follows the Google button and the compact row.
enum class WalletEntry { none, walletButton, unavailableTile };
WalletEntry walletEntry(bool web3AuthEnabled, bool hasWeb3LinkURL);

// The background tint of the provider tiles for the panel's glass depth (clamped to 0...1).
QColor tileTint(double glassDepth);

// The lift of a hovered control: a little larger and 2 points higher, neither under reduced motion.
struct HoverLift
{
    double scale = 1;
    double offsetY = 0;
    bool operator==(const HoverLift&) const = default;
};
HoverLift hoverLift(bool isHovered, bool reduceMotion);

// Hover hand-off between controls: entering takes the identifier; leaving clears it only while
// it is still this control's, so the next control's enter arriving first is kept. The identifier
// after `controlID` is left.
std::optional<QString> afterHoverLeave(const std::optional<QString>& current, const QString& controlID);

} // namespace ProfileSignInRules

} // namespace plumora
