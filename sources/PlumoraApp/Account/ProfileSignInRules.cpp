#include "PlumoraApp/Account/ProfileSignInRules.h"

#include <algorithm>

namespace plumora::ProfileSignInRules {

namespace {

bool waitsOn(const RequestState& state, const QString& providerID)
{
    return state.pendingOAuthProviderID == providerID;
}

} // namespace

bool controlsEnabled(const RequestState& state)
{
    return !state.pending && !state.walletPending;
}

ActionButton actionButton(PlumoraProfileAuthMode button, PlumoraProfileAuthMode shownMode,
                          const RequestState& state)
{
    const bool signIn = button == PlumoraProfileAuthMode::signIn;
    ActionButton result;
    result.isActive = button == shownMode;
    result.enabled = controlsEnabled(state);
    result.showsProgress = result.isActive && state.pending;
    result.symbol =
        signIn ? QStringLiteral("arrow.right.circle.fill") : QStringLiteral("person.crop.circle.badge.plus");
    result.title = signIn ? QStringLiteral("Sign In") : QStringLiteral("Create Account");
    result.hoverID = QStringLiteral("auth-") + rawValue(button);
    return result;
}

bool showsTryAnotherMethod(bool isAuthenticated, const RequestState& state)
{
    return !isAuthenticated && state.pending && state.pendingOAuthProviderID.has_value();
}

ProviderButton providerButton(const QString& providerID, const QString& displayName,
                              const RequestState& state)
{
    ProviderButton result;
    result.enabled = controlsEnabled(state);
    result.showsProgress = waitsOn(state, providerID);
    if (result.showsProgress)
        result.helpText = QStringLiteral("Finish %1 sign in in your browser").arg(displayName);
    else if (!result.enabled)
        result.helpText =
            QStringLiteral("Finish the current sign-in request before starting %1").arg(displayName);
    else
        result.helpText = QStringLiteral("Create or sign in with %1").arg(displayName);
    return result;
}

ProviderButton emailOptionButton(const RequestState& state)
{
    ProviderButton result;
    result.enabled = controlsEnabled(state);
    result.helpText = result.enabled
                          ? QStringLiteral("Sign in with email")
                          : QStringLiteral("Finish the current sign-in request before using email");
    return result;
}

ProviderButton walletButton(const RequestState& state)
{
    ProviderButton result;
    result.enabled = controlsEnabled(state);
    result.showsProgress = waitsOn(state, QStringLiteral("web3"));
    return result;
}

QString unavailableHelpText(const QString& title)
{
    return title + QStringLiteral(" sign in is not available yet");
}

OAuthEntry oauthEntry(const QStringList& offeredProviders, const QString& provider)
{
    return offeredProviders.contains(provider) ? OAuthEntry::button : OAuthEntry::unavailableTile;
}

WalletEntry walletEntry(bool web3AuthEnabled, bool hasWeb3LinkURL)
{
    if (!web3AuthEnabled)
        return WalletEntry::none;
    return hasWeb3LinkURL ? WalletEntry::walletButton : WalletEntry::unavailableTile;
}

QColor tileTint(double glassDepth)
{
    // NaN counts as no depth, like a negative one.
    const double d = glassDepth > 0 ? std::min(glassDepth, 1.0) : 0.0;
    return QColor::fromRgbF(float(0.04 * (1 - d)), float(0.06 * (1 - d)), float(0.10 * (1 - d)),
                            float(0.20 + 0.14 * d));
}

HoverLift hoverLift(bool isHovered, bool reduceMotion)
{
    if (!isHovered || reduceMotion)
        return {};
    return {1.014, -2};
}

std::optional<QString> afterHoverLeave(const std::optional<QString>& current, const QString& controlID)
{
    if (current == controlID)
        return std::nullopt;
    return current;
}

} // namespace plumora::ProfileSignInRules
