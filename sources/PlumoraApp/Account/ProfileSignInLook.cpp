#include "PlumoraApp/Account/ProfileSignInLook.h"

#include "PlumoraApp/Account/PlumoraOAuthProviderMark.h"
#include "PlumoraApp/Account/ProfileSignInRules.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraAppSupport/ResourceBundle.h"

namespace plumora {

namespace {

namespace Rules = ProfileSignInRules;

Rules::RequestState requestState(bool pending, bool walletPending, const QString& pendingOAuthProviderID = {})
{
    Rules::RequestState state;
    state.pending = pending;
    state.walletPending = walletPending;
    if (!pendingOAuthProviderID.isEmpty())
        state.pendingOAuthProviderID = pendingOAuthProviderID;
    return state;
}

QVariantMap toMap(const Rules::ProviderButton& button)
{
    return {{QStringLiteral("enabled"), button.enabled},
            {QStringLiteral("showsProgress"), button.showsProgress},
            {QStringLiteral("helpText"), button.helpText}};
}

PlumoraProfileAuthMode modeNamed(const QString& name)
{
    return fromRawValue<PlumoraProfileAuthMode>(name).value_or(PlumoraProfileAuthMode::signIn);
}

} // namespace

QColor ProfileSignInLook::accentC() const
{
    return PlumoraChrome::accentC();
}

QVariantMap ProfileSignInLook::actionButton(const QString& buttonMode, const QString& shownMode, bool pending,
                                            bool walletPending) const
{
    const auto button = Rules::actionButton(modeNamed(buttonMode), modeNamed(shownMode),
                                            requestState(pending, walletPending));
    return {{QStringLiteral("isActive"), button.isActive},
            {QStringLiteral("enabled"), button.enabled},
            {QStringLiteral("showsProgress"), button.showsProgress},
            {QStringLiteral("symbol"), button.symbol},
            {QStringLiteral("title"), button.title},
            {QStringLiteral("hoverID"), button.hoverID}};
}

bool ProfileSignInLook::showsTryAnotherMethod(bool isAuthenticated, bool pending,
                                              const QString& pendingOAuthProviderID) const
{
    return Rules::showsTryAnotherMethod(isAuthenticated,
                                        requestState(pending, false, pendingOAuthProviderID));
}

QVariantMap ProfileSignInLook::providerButton(const QString& providerID, const QString& displayName,
                                              bool pending, bool walletPending,
                                              const QString& pendingOAuthProviderID) const
{
    return toMap(Rules::providerButton(providerID, displayName,
                                       requestState(pending, walletPending, pendingOAuthProviderID)));
}

QVariantMap ProfileSignInLook::emailOptionButton(bool pending, bool walletPending) const
{
    return toMap(Rules::emailOptionButton(requestState(pending, walletPending)));
}

QVariantMap ProfileSignInLook::walletButton(bool pending, bool walletPending,
                                            const QString& pendingOAuthProviderID) const
{
    return toMap(Rules::walletButton(requestState(pending, walletPending, pendingOAuthProviderID)));
}

QString ProfileSignInLook::unavailableHelpText(const QString& title) const
{
    return Rules::unavailableHelpText(title);
}

QString ProfileSignInLook::oauthEntry(const QStringList& offeredProviders, const QString& provider) const
{
    return Rules::oauthEntry(offeredProviders, provider) == Rules::OAuthEntry::unavailableTile
               ? QStringLiteral("unavailableTile")
               : QStringLiteral("button");
}

QString ProfileSignInLook::walletEntry(bool web3AuthEnabled, const QUrl& web3LinkURL) const
{
    switch (Rules::walletEntry(web3AuthEnabled, web3LinkURL.isValid() && !web3LinkURL.isEmpty())) {
    case Rules::WalletEntry::walletButton:
        return QStringLiteral("walletButton");
    case Rules::WalletEntry::unavailableTile:
        return QStringLiteral("unavailableTile");
    case Rules::WalletEntry::none:
        break;
    }
    return QStringLiteral("none");
}

QColor ProfileSignInLook::tileTint(double glassDepth) const
{
    return Rules::tileTint(glassDepth);
}

QVariantMap ProfileSignInLook::hoverLift(bool isHovered, bool reduceMotion) const
{
    const auto lift = Rules::hoverLift(isHovered, reduceMotion);
    return {{QStringLiteral("scale"), lift.scale}, {QStringLiteral("offsetY"), lift.offsetY}};
}

void ProfileSignInLook::enterProviderHover(MenuSurfaceState* state, const QString& controlID) const
{
    if (state)
        state->setHoveredOAuthProvider(controlID);
}

void ProfileSignInLook::leaveProviderHover(MenuSurfaceState* state, const QString& controlID) const
{
    if (state)
        state->setHoveredOAuthProvider(Rules::afterHoverLeave(state->hoveredOAuthProvider(), controlID));
}

QVariantMap ProfileSignInLook::mark(const QString& markID) const
{
    namespace Marks = PlumoraOAuthProviderMarks;
    const auto id =
        fromRawValue<PlumoraOAuthProviderMarkID>(markID).value_or(PlumoraOAuthProviderMarkID::email);
    const QSizeF size = Marks::preferredSize(id);
    return {{QStringLiteral("symbol"), Marks::systemSymbolName(id).value_or(QString())},
            {QStringLiteral("image"),
             Marks::bundledResourceURL(id, PlumoraAppResourceBundle::bundle()).value_or(QUrl())},
            {QStringLiteral("fallbackText"), Marks::fallbackText(id)},
            {QStringLiteral("width"), size.width()},
            {QStringLiteral("height"), size.height()}};
}

} // namespace plumora
