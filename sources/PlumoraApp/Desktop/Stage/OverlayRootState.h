#pragma once

#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class OverlayDeliveryPump;

// What the overlay root decides from: the facts that mount or hold back its children, the rows
// that exist in drawing order, and the delivery pump that runs when a hold-back lets go. Every
// fact notifies on a real change, the screensaver too, so held gifts and emoji are released when
// it ends.
class OverlayRootState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The system screensaver or lock screen is up.
    Q_PROPERTY(bool screensaverSystemActive READ screensaverSystemActive WRITE setScreensaverSystemActive
                   NOTIFY screensaverSystemActiveChanged)
    Q_PROPERTY(bool overlayShouldBeVisible READ overlayShouldBeVisible WRITE setOverlayShouldBeVisible NOTIFY
                   factsChanged)
    // The friends' and rewards' overlays may mount.
    Q_PROPERTY(
        bool companionOverlaySurfacesMountable READ companionOverlaySurfacesMountable NOTIFY factsChanged)
    // Every child slot in declaration order: maps of `slot` (name), `z`, `hits` ("off", "on",
    // "own") and `owner` (the feature that fills it; empty where the stage draws it).
    Q_PROPERTY(QVariantList slotTable READ slotTable CONSTANT)
    // The names of the children that exist, in drawing order.
    Q_PROPERTY(QStringList mountedSlots READ mountedSlots NOTIFY mountedSlotsChanged)

public:
    explicit OverlayRootState(QObject* parent = nullptr);

    // `pump` may be null (nothing is restarted); it outlives this state.
    void setDeliveryPump(OverlayDeliveryPump* pump) { m_pump = pump; }

    const OverlayLayerSlots::RootFacts& facts() const { return m_facts; }
    // Stores the facts, runs the handler of each fact that changed, in a fixed order, and
    // publishes the rows when they changed.
    void setFacts(const OverlayLayerSlots::RootFacts& facts);

    bool screensaverSystemActive() const { return m_facts.screensaverSystemActive; }
    void setScreensaverSystemActive(bool active);
    bool overlayShouldBeVisible() const { return m_facts.overlayShouldBeVisible; }
    void setOverlayShouldBeVisible(bool visible);
    bool companionOverlaySurfacesMountable() const;
    static QVariantList slotTable();
    const QStringList& mountedSlots() const { return m_mountedSlots; }

    // The overlay came on screen: everything held back gets its chance.
    void overlayAppeared();

    static QString slotName(OverlayRootSlot slot);

Q_SIGNALS:
    void screensaverSystemActiveChanged();
    void factsChanged();
    void mountedSlotsChanged();

private:
    void giftAndSend();
    void receivePump();
    void runChangeHandlers(const OverlayLayerSlots::RootFacts& before);
    void updateMountedSlots();

    OverlayDeliveryPump* m_pump = nullptr;
    OverlayLayerSlots::RootFacts m_facts;
    QStringList m_mountedSlots;
};

} // namespace plumora
