#include "PlumoraApp/Menu/Pages/Creator/CreatorMobilityCardModel.h"

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorCardTexts.h"

#include <algorithm>
#include <cmath>

namespace plumora {

QList<CreatorChoiceRow> CreatorMobilityCardModel::gaits() const
{
    QList<CreatorChoiceRow> rows;
    for (const CreatorMoveStyle style : CreatorStudioValues::allMoveStyles())
        if (CreatorStudioValues::isGroundStyle(style))
            rows.append({CreatorStudioValues::rawValue(style), CreatorStudioValues::title(style)});
    return rows;
}

void CreatorMobilityCardModel::setGait(const QString& raw)
{
    const QList<CreatorChoiceRow> offered = gaits();
    const bool known = std::any_of(offered.begin(), offered.end(),
                                   [&](const CreatorChoiceRow& row) { return row.id == raw; });
    if (!known || raw == m_gait)
        return;
    m_gait = raw;
    Q_EMIT changed();
}

void CreatorMobilityCardModel::setDestination(double share)
{
    if (!std::isfinite(share))
        return;
    share = std::clamp(share, 0.0, 1.0);
    if (share == m_destination)
        return;
    m_destination = share;
    Q_EMIT changed();
}

QString CreatorMobilityCardModel::destinationText() const
{
    return CreatorCardTexts::destinationText(m_destination);
}

QString CreatorMobilityCardModel::destinationAccessibilityValue() const
{
    return CreatorCardTexts::destinationAccessibilityValue(m_destination);
}

void CreatorMessageCardModel::setDraft(const QString& draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    Q_EMIT changed();
}

bool CreatorMessageCardModel::canSay() const
{
    return !CreatorCardTexts::trimmedLine(m_draft).isEmpty();
}

QString CreatorMessageCardModel::sayCaption() const
{
    return canSay() ? QStringLiteral("Bubble + voice") : QStringLiteral("Type a line first");
}

QString CreatorMessageCardModel::placeholder(const QString& companionName)
{
    return QStringLiteral("What should ") + companionName + QStringLiteral(" say?");
}

} // namespace plumora
