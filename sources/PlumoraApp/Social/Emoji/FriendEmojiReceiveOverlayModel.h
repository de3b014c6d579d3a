#pragma once

#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveStages.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class Clock;
class CompanionPack;
class CompanionSceneLoading;
class CompanionSceneModel;
class FriendEmojiReceive;
class NativeSpineScene;
class NativeSpineSceneReference;
class PlacementModel;

// A friend's emoji on this desktop as its overlay draws it: the sender's companion (its own
// scene, loaded once per pack on a worker, else the pack's picture, else its symbol), the texts,
// and on every frame the pieces of the delivery's stage from the pure stage geometry. It never
// changes the delivery. Main thread.
class FriendEmojiReceiveOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the emoji composition")
    Q_MOC_INCLUDE("PlumoraApp/Rendering/View/NativeSpineCompanionView.h")
    Q_PROPERTY(bool presented READ presented NOTIFY deliveryChanged)
    // "screenEdgeCourier", "stationaryNotch", "screenEdgePeek", "stationaryDock",
    // "dockUndersidePeek"; "" when none.
    Q_PROPERTY(QString style READ style NOTIFY deliveryChanged)
    // "arriving", "presenting", "departing"; "" when none.
    Q_PROPERTY(QString phase READ phase NOTIFY deliveryChanged)
    Q_PROPERTY(QString emojiSymbol READ emojiSymbol NOTIFY deliveryChanged)
    // "🔥 from Maren": the sender's name is other people's text, never markup.
    Q_PROPERTY(QString cardText READ cardText NOTIFY deliveryChanged)
    // The sender's figure: the loaded scene, else the picture, else the symbol.
    Q_PROPERTY(plumora::NativeSpineSceneReference* scene READ scene NOTIFY sceneChanged)
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY deliveryChanged)
    Q_PROPERTY(QString figureSymbol READ figureSymbol NOTIFY deliveryChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY accessibilityChanged)

public:
    struct Parts
    {
        Clock& clock;
        const FriendEmojiReceive& receive;
        const CompanionSceneModel& companionScene;
        const PlacementModel& placement;
        // None draws every sender from its picture or symbol.
        CompanionSceneLoading* sceneLoading = nullptr;
        const AccessibilitySettings* accessibility = nullptr;
    };

    explicit FriendEmojiReceiveOverlayModel(const Parts& parts, QObject* parent = nullptr);
    ~FriendEmojiReceiveOverlayModel() override;

    bool presented() const;
    QString style() const;
    QString phase() const;
    QString emojiSymbol() const;
    QString cardText() const;
    NativeSpineSceneReference* scene() const { return m_scene; }
    QUrl previewSource() const;
    QString figureSymbol() const;
    bool reduceTransparency() const;
    bool reduceMotion() const;
    const FriendEmojiReceiveStages::SceneMetrics& sceneMetrics() const { return m_metrics; }

    // The frame at `renderSeconds` (seconds since 2001-01-01 UTC on the program's clock) on a
    // stage of `width` × `height`: the figure's frame, facing, clip and clip time, tilt and
    // clipping; whether and where the shadow, the badge, the burst and the card show, with their
    // opacities and the burst's scale (see the view). Empty while nothing is presented.
    Q_INVOKABLE QVariantMap frame(double renderSeconds, double width, double height) const;

Q_SIGNALS:
    void deliveryChanged();
    void sceneChanged();
    void accessibilityChanged();

private:
    void followDelivery();
    QCoro::Task<> loadScene(TaskContext context, QString packID,
                            std::shared_ptr<std::atomic_bool> cancellation);
    // The running load's flag goes up: the loader never touches the load again, however late it
    // finishes (this model may be gone by then).
    void cancelSceneLoad();
    void setScene(std::shared_ptr<NativeSpineScene> scene);
    const CompanionPack* senderPack() const;
    CourierFigurePlacement placement(QSizeF stage, CourierFigurePlacement::Role role,
                                     double groundMargin) const;

    Parts m_parts;
    // Owned (a child), replaced with the sender's pack.
    NativeSpineSceneReference* m_scene = nullptr;
    std::shared_ptr<NativeSpineScene> m_sceneHeld;
    std::optional<QString> m_scenePackID;
    FriendEmojiReceiveStages::SceneMetrics m_metrics;
    std::shared_ptr<std::atomic_bool> m_sceneLoadCancellation;
    // Last: its routine reads the members above.
    SerialTask m_sceneLoad;
};

} // namespace plumora
