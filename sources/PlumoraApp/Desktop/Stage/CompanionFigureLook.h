#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The companion figure's decisions for its views: which picture shows and how a still one
// moves. `CompanionFigureLook.transform("idle", false, t)` in QML.
class CompanionFigureLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CompanionFigureLook(QObject* parent = nullptr);

    // "scene", "preview", "symbol" or "nothing"; an empty `previewSource` is no still picture.
    Q_INVOKABLE QString picture(bool hasScene, bool allowsMissingSceneFallback,
                                const QUrl& previewSource) const;
    // The named profile ("suspended", "walking" or "idle") at render time `t` in seconds:
    // {"yOffset", "rotation" (degrees), "scale"}. An unknown name moves like "idle".
    Q_INVOKABLE QVariantMap transform(const QString& profile, bool hasScene, double t) const;
    // The desktop avatar's profile name for its state.
    Q_INVOKABLE QString avatarProfile(bool isWalking, bool isSuspended) const;
    Q_INVOKABLE double symbolPointSize(double width, double height) const;
    Q_INVOKABLE double avatarShadowOpacity(bool hasScene) const;
    // The desktop figure's look while it passes through the notch portal, at render time
    // `renderSeconds` (seconds since 2001) of a move that started at `startedAtSeconds` and lasts
    // `duration` seconds toward the notch (`toNotch`) or out of it: {"scale", "blur", "opacity",
    // "shadowOpacity", "shadowBlur"}. Without a move (`hasTransition` false) the figure is as drawn.
    Q_INVOKABLE QVariantMap portalStyle(bool hasTransition, bool toNotch, double startedAtSeconds,
                                        double duration, double renderSeconds) const;
};

} // namespace plumora
