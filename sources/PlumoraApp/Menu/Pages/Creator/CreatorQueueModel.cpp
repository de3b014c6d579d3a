#include "PlumoraApp/Menu/Pages/Creator/CreatorQueueModel.h"

#include "PlumoraApp/Creator/CreatorParts.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorCardTexts.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorTabModel.h"

#include <algorithm>
#include <cmath>

namespace plumora {
namespace {

const std::vector<CreatorMoveDirection>& allDirections()
{
    static const std::vector<CreatorMoveDirection> directions{CreatorMoveDirection::left,
                                                              CreatorMoveDirection::right};
    return directions;
}

} // namespace

CreatorQueueModel::CreatorQueueModel(QObject* parent) : QAbstractListModel(parent) {}

int CreatorQueueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CreatorQueueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const CreatorQueueEntry& entry = m_entries.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case numberedTitleRole:
        return QString::number(index.row() + 1) + QStringLiteral(". ") + title(entry);
    case removeLabelRole:
        return QStringLiteral("Remove ") + title(entry);
    case entryIDRole:
        return entry.id.toString(QUuid::WithoutBraces);
    default:
        return {};
    }
}

QHash<int, QByteArray> CreatorQueueModel::roleNames() const
{
    return {{numberedTitleRole, "numberedTitle"}, {removeLabelRole, "removeLabel"}, {entryIDRole, "entryID"}};
}

void CreatorQueueModel::setTab(CreatorTabModel* tab)
{
    if (tab == m_tab)
        return;
    if (m_tab)
        disconnect(m_tab, nullptr, this, nullptr);
    m_tab = tab;
    if (m_tab)
        connect(m_tab, &CreatorTabModel::choicesChanged, this, [this] {
            Q_EMIT moveChanged();
            if (!m_entries.empty())
                Q_EMIT dataChanged(index(0), index(count() - 1));
        });
    Q_EMIT tabChanged();
    Q_EMIT moveChanged();
}

QList<CreatorChoiceRow> CreatorQueueModel::moveStyles() const
{
    QList<CreatorChoiceRow> rows;
    for (const CreatorMoveStyle style : CreatorStudioValues::allMoveStyles())
        rows.append({CreatorStudioValues::rawValue(style), CreatorStudioValues::title(style)});
    return rows;
}

QList<CreatorChoiceRow> CreatorQueueModel::moveDirections() const
{
    QList<CreatorChoiceRow> rows;
    for (const CreatorMoveDirection direction : allDirections())
        rows.append({CreatorStudioValues::rawValue(direction), CreatorStudioValues::title(direction)});
    return rows;
}

QString CreatorQueueModel::moveStyle() const
{
    return CreatorStudioValues::rawValue(m_style);
}

void CreatorQueueModel::setMoveStyle(const QString& raw)
{
    for (const CreatorMoveStyle style : CreatorStudioValues::allMoveStyles())
        if (CreatorStudioValues::rawValue(style) == raw && style != m_style) {
            m_style = style;
            Q_EMIT moveChanged();
        }
}

QString CreatorQueueModel::moveDirection() const
{
    return CreatorStudioValues::rawValue(m_direction);
}

void CreatorQueueModel::setMoveDirection(const QString& raw)
{
    for (const CreatorMoveDirection direction : allDirections())
        if (CreatorStudioValues::rawValue(direction) == raw && direction != m_direction) {
            m_direction = direction;
            Q_EMIT moveChanged();
        }
}

void CreatorQueueModel::setMoveDistance(double distance)
{
    if (!std::isfinite(distance))
        return;
    distance = std::clamp(distance, shortestDistance, longestDistance);
    if (distance == m_distance)
        return;
    m_distance = distance;
    Q_EMIT moveChanged();
}

bool CreatorQueueModel::groundMove() const
{
    return CreatorStudioValues::isGroundStyle(m_style);
}

QString CreatorQueueModel::distanceText() const
{
    return CreatorCardTexts::distanceText(m_distance);
}

QString CreatorQueueModel::distanceAccessibilityValue() const
{
    return CreatorCardTexts::distanceAccessibilityValue(m_distance);
}

bool CreatorQueueModel::canAddMove() const
{
    return groundMove() || (m_tab && !m_tab->creator().choices->creatorMoveWindowChoices().empty());
}

void CreatorQueueModel::addAnimation(const QString& name)
{
    if (!name.isEmpty())
        append(CreatorQueueEntry::Animation{name});
}

void CreatorQueueModel::addEvent(const QString& choiceID)
{
    if (!m_tab)
        return;
    for (const CreatorEventChoice& choice : m_tab->creator().choices->creatorQueueEventChoices())
        if (choice.id == choiceID) {
            if (const auto* clip = std::get_if<CreatorEventChoice::SpecialEventClip>(&choice.kind))
                append(CreatorQueueEntry::Event{clip->clip});
            return;
        }
}

void CreatorQueueModel::addActivity(const QString& familyID)
{
    if (!familyID.isEmpty())
        append(CreatorQueueEntry::Activity{familyID});
}

void CreatorQueueModel::addMove(const QString& windowChoiceID)
{
    if (groundMove()) {
        append(CreatorQueueEntry::Move{m_style, m_direction, m_distance});
        return;
    }
    if (!m_tab)
        return;
    for (const CreatorMoveTargetChoice& choice : m_tab->creator().choices->creatorMoveWindowChoices())
        if (choice.id == windowChoiceID) {
            if (const auto* window = std::get_if<CreatorMoveTarget::Window>(&choice.kind))
                append(CreatorQueueEntry::Jump{m_style, window->platformID, choice.title});
            return;
        }
}

void CreatorQueueModel::remove(const QString& entryID)
{
    const QUuid id(entryID);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id) {
            beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            endRemoveRows();
            // The rows after it are numbered one less.
            if (i < m_entries.size())
                Q_EMIT dataChanged(index(static_cast<int>(i)), index(count() - 1));
            Q_EMIT countChanged();
            return;
        }
}

void CreatorQueueModel::clear()
{
    if (m_entries.empty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void CreatorQueueModel::append(CreatorQueueEntry::Kind kind)
{
    beginInsertRows({}, count(), count());
    m_entries.push_back({QUuid::createUuid(), std::move(kind)});
    endInsertRows();
    Q_EMIT countChanged();
}

QString CreatorQueueModel::title(const CreatorQueueEntry& entry) const
{
    return m_tab ? m_tab->creator().choices->creatorQueueEntryTitle(entry) : QString();
}

} // namespace plumora
