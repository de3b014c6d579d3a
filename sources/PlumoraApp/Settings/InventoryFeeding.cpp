#include "PlumoraApp/Settings/InventoryFeeding.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

InventoryFeedingCompanion::~InventoryFeedingCompanion() = default;

InventoryFeeding::InventoryFeeding(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

QString InventoryFeeding::displayName(PlumoraInventoryFood food)
{
    switch (food) {
    case PlumoraInventoryFood::apple:
        return QStringLiteral("Apple");
    case PlumoraInventoryFood::cookie:
        return QStringLiteral("Cookie");
    case PlumoraInventoryFood::fish:
        return QStringLiteral("Fish");
    case PlumoraInventoryFood::cake:
        return QStringLiteral("Cake");
    case PlumoraInventoryFood::carrot:
        return QStringLiteral("Carrot");
    case PlumoraInventoryFood::starCandy:
        return QStringLiteral("Star Candy");
    }
    return {};
}

QString InventoryFeeding::symbolName(PlumoraInventoryFood food)
{
    switch (food) {
    case PlumoraInventoryFood::apple:
        return QStringLiteral("apple.logo");
    case PlumoraInventoryFood::cookie:
        return QStringLiteral("birthday.cake");
    case PlumoraInventoryFood::fish:
        return QStringLiteral("fish");
    case PlumoraInventoryFood::cake:
        return QStringLiteral("cup.and.saucer");
    case PlumoraInventoryFood::carrot:
        return QStringLiteral("carrot");
    case PlumoraInventoryFood::starCandy:
        return QStringLiteral("star.circle.fill");
    }
    return {};
}

PlumoraCareAction InventoryFeeding::careAction(PlumoraInventoryFood food)
{
    switch (food) {
    case PlumoraInventoryFood::cookie:
    case PlumoraInventoryFood::starCandy:
        return PlumoraCareAction::feedSnack;
    case PlumoraInventoryFood::apple:
    case PlumoraInventoryFood::carrot:
        return PlumoraCareAction::feedLightMeal;
    case PlumoraInventoryFood::fish:
    case PlumoraInventoryFood::cake:
        return PlumoraCareAction::feedFullMeal;
    }
    return PlumoraCareAction::feedSnack;
}

QString InventoryFeeding::companionName() const
{
    return m_parts.companion.companionName();
}

void InventoryFeeding::feedInventoryFood(PlumoraInventoryFood food)
{
    if (m_parts.settings.featureFlags().food != PlumoraFeatureAvailability::enabled) {
        m_parts.status.setStatusMessage(QStringLiteral("Food is coming soon"));
        return;
    }
    // Before the gate: asking to feed counts as an interaction even when it is refused.
    Q_EMIT feedAsked();
    if (!m_parts.gate.companionFeaturesUnlocked()) {
        m_parts.gate.presentRegistrationSheet(QStringLiteral("Create an account to feed ") + companionName() +
                                              u'.');
        return;
    }
    const QString name = displayName(food).toLower();
    const qint64 quantity = m_parts.userState.inventoryFoodQuantity(food);
    if (quantity < 1) {
        m_parts.status.setStatusMessage(QStringLiteral("No ") + name + QStringLiteral(" left right now"));
        return;
    }
    takeOneFromStock(food, quantity);
    m_parts.status.setStatusMessage(companionName() + QStringLiteral(" enjoyed the ") + name);
    Q_EMIT foodFed(food);
}

void InventoryFeeding::takeOneFromStock(PlumoraInventoryFood food, qint64 quantity)
{
    // A guest has no stock of their own: the feeding goes on without writing one.
    m_parts.userState.updateInventoryLedgerState(
        [food, quantity](PlumoraInventoryLedgerState& ledger) { ledger.foodCounts[food] = quantity - 1; });
}

} // namespace plumora
