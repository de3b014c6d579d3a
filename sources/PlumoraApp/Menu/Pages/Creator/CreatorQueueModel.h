#pragma once

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorChoicePick.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace plumora {

class CreatorTabModel;

// The queue card's staged sequence, numbered from 1, and the move row's gait, direction and
// distance. Entries get fresh IDs, repeats stay separate and there is no limit; an add with
// nothing to add appends nothing. The sequence lives only as long as the card.
class CreatorQueueModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Creator/CreatorTabModel.h")
    Q_PROPERTY(plumora::CreatorTabModel* tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> moveStyles READ moveStyles CONSTANT)
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> moveDirections READ moveDirections CONSTANT)
    Q_PROPERTY(QString moveStyle READ moveStyle WRITE setMoveStyle NOTIFY moveChanged)
    Q_PROPERTY(QString moveDirection READ moveDirection WRITE setMoveDirection NOTIFY moveChanged)
    Q_PROPERTY(double moveDistance READ moveDistance WRITE setMoveDistance NOTIFY moveChanged)
    Q_PROPERTY(bool groundMove READ groundMove NOTIFY moveChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY moveChanged)
    Q_PROPERTY(QString distanceAccessibilityValue READ distanceAccessibilityValue NOTIFY moveChanged)
    // False for a jump or leap while no window is in view.
    Q_PROPERTY(bool canAddMove READ canAddMove NOTIFY moveChanged)

public:
    enum Role { numberedTitleRole = Qt::UserRole + 1, removeLabelRole, entryIDRole };

    static constexpr double shortestDistance = 0.05;
    static constexpr double longestDistance = 1.0;

    explicit CreatorQueueModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    CreatorTabModel* tab() const { return m_tab; }
    void setTab(CreatorTabModel* tab);
    int count() const { return static_cast<int>(m_entries.size()); }
    const std::vector<CreatorQueueEntry>& entries() const { return m_entries; }

    QList<CreatorChoiceRow> moveStyles() const;
    QList<CreatorChoiceRow> moveDirections() const;
    QString moveStyle() const;
    void setMoveStyle(const QString& raw);
    QString moveDirection() const;
    void setMoveDirection(const QString& raw);
    double moveDistance() const { return m_distance; }
    void setMoveDistance(double distance);
    bool groundMove() const;
    QString distanceText() const;
    QString distanceAccessibilityValue() const;
    bool canAddMove() const;

    Q_INVOKABLE void addAnimation(const QString& name);
    Q_INVOKABLE void addEvent(const QString& choiceID);
    Q_INVOKABLE void addActivity(const QString& familyID);
    // A ground move with the row's gait, direction and distance, or a jump onto the window.
    Q_INVOKABLE void addMove(const QString& windowChoiceID);
    Q_INVOKABLE void remove(const QString& entryID);
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void tabChanged();
    void countChanged();
    void moveChanged();

private:
    void append(CreatorQueueEntry::Kind kind);
    QString title(const CreatorQueueEntry& entry) const;

    QPointer<CreatorTabModel> m_tab;
    std::vector<CreatorQueueEntry> m_entries;
    CreatorMoveStyle m_style = CreatorMoveStyle::walk;
    CreatorMoveDirection m_direction = CreatorMoveDirection::right;
    double m_distance = 0.3;
};

} // namespace plumora
