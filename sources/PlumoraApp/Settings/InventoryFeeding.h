#pragma once

#include "PlumoraCore/Models/PlumoraInventoryRecords.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class SettingsAccessGate;
class UserStateModel;

// The active companion's name, as the status lines and the sign-in sheet say it.
class InventoryFeedingCompanion
{
public:
    virtual ~InventoryFeedingCompanion();
    virtual QString companionName() const = 0;
};

// The once-a-day quest knock, told whenever the user asks to feed while food is available.
class InventoryFeedingKnock
{
public:
    virtual ~InventoryFeedingKnock();
    // The user interacted with the companion; today's knock may come now.
    virtual void noteInteraction() = 0;
};

// Feeding the active companion from the account's food stock: one item goes and the status line
// says what happened. Refusals
// (food not available yet, no account, nothing left) leave the stock as it was. Main thread.
class InventoryFeeding : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    struct Parts
    {
        const AppSettingsModel& settings;
        AppStatusModel& status;
        UserStateModel& userState;
    };
    // Each may stay null (see the interfaces).
    struct Ports
    {
        SettingsAccessGate* gate = nullptr;
        InventoryFeedingCompanion* companion = nullptr;
        InventoryFeedingKnock* questKnock = nullptr;
    };

    // Every part outlives the feeding part.
    explicit InventoryFeeding(const Parts& parts, QObject* parent = nullptr);

    void setPorts(const Ports& ports) { m_ports = ports; }
    const Ports& ports() const { return m_ports; }
    void setAccessGate(SettingsAccessGate* gate) { m_ports.gate = gate; }
    void setCompanion(InventoryFeedingCompanion* companion) { m_ports.companion = companion; }
    void setQuestKnock(InventoryFeedingKnock* knock) { m_ports.questKnock = knock; }

    void feedInventoryFood(PlumoraInventoryFood food);

    // "Apple", "Cookie", "Fish", "Cake", "Carrot", "Star Candy".
    static QString displayName(PlumoraInventoryFood food);

private:
    QString companionName() const;
    void takeOneFromStock(PlumoraInventoryFood food, qint64 quantity);

    Parts m_parts;
    Ports m_ports;
};

} // namespace plumora
