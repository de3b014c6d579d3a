#pragma once

#include "PlumoraApp/Menu/MenuSurfaceState.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The sign-in rules for the views: `PlumoraSignInLook.actionButton("signIn", auth.mode,
// auth.pending, auth.walletPending)`. Each call takes the values it depends on, so a binding
// follows them.
class ProfileSignInLook : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraSignInLook)
    QML_SINGLETON
    // The accent of the mode buttons' panel backgrounds.
    Q_PROPERTY(QColor accentC READ accentC CONSTANT)

public:
    using QObject::QObject;

    QColor accentC() const;

    // `isActive`, `enabled`, `showsProgress`, `symbol`, `title`, `hoverID` of a mode button
    // (modes by raw value).
    Q_INVOKABLE QVariantMap actionButton(const QString& buttonMode, const QString& shownMode, bool pending,
                                         bool walletPending) const;
    Q_INVOKABLE bool showsTryAnotherMethod(bool isAuthenticated, bool pending,
                                           const QString& pendingOAuthProviderID) const;
    // `enabled`, `showsProgress`, `helpText` of a provider control ("" for no waiting provider).
    Q_INVOKABLE QVariantMap providerButton(const QString& providerID, const QString& displayName,
                                           bool pending, bool walletPending,
                                           const QString& pendingOAuthProviderID) const;
    Q_INVOKABLE QVariantMap emailOptionButton(bool pending, bool walletPending) const;
    Q_INVOKABLE QVariantMap walletButton(bool pending, bool walletPending,
                                         const QString& pendingOAuthProviderID) const;
    Q_INVOKABLE QString unavailableHelpText(const QString& title) const;
    // "button" or "unavailableTile" for `provider` ("google", "discord" or "x"), given the
    // providers the backend offers.
    Q_INVOKABLE QString oauthEntry(const QStringList& offeredProviders, const QString& provider) const;
    // "none", "walletButton" or "unavailableTile".
    Q_INVOKABLE QString walletEntry(bool web3AuthEnabled, const QUrl& web3LinkURL) const;
    Q_INVOKABLE QColor tileTint(double glassDepth) const;
    // `scale` and `offsetY` of a hovered control.
    Q_INVOKABLE QVariantMap hoverLift(bool isHovered, bool reduceMotion) const;

    // Hover of the provider controls on the panel's shared state.
    Q_INVOKABLE void enterProviderHover(plumora::MenuSurfaceState* state, const QString& controlID) const;
    Q_INVOKABLE void leaveProviderHover(plumora::MenuSurfaceState* state, const QString& controlID) const;

    // How a provider mark is drawn (by raw value): `symbol` (a symbol name, or ""), `image` (the
    // bundle's image address, or empty), `fallbackText`, `width`, `height`. The image is looked up
    // at each call, so a file added later is used at the next drawing.
    Q_INVOKABLE QVariantMap mark(const QString& markID) const;
};

} // namespace plumora
