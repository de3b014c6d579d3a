#pragma once

#include "PlumoraApp/Chat/ComposerPicture.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace plumora {

// One tile of the companion switcher, everything it shows decided.
struct CompanionSwitcherTile
{
    QString packID;
    QString name;
    QString symbolName; // drawn when there is no picture
    QImage picture;     // normalised; null while none is known
    bool active = false;
    bool available = false;
    bool dimmed = false; // 0.42 opacity and grey: neither available nor active
    bool showsCare = false;
    int care = 0;
    QColor careColor;
    bool showsUnavailableTag = false;
    QString accessibleName;
    double previewSide = 100;
    double previewOffset = 0;
};

// The tiles of one section, in display order.
class CompanionSwitcherTileList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the switcher's sections")

public:
    enum Role {
        packIDRole = Qt::UserRole + 1,
        nameRole,
        symbolNameRole,
        pictureRole,
        activeRole,
        availableRole,
        dimmedRole,
        showsCareRole,
        careTextRole,
        careColorRole,
        showsUnavailableTagRole,
        accessibleNameRole,
        previewSideRole,
        previewOffsetRole,
    };

    explicit CompanionSwitcherTileList(std::vector<CompanionSwitcherTile> tiles, QObject* parent = nullptr);

    const std::vector<CompanionSwitcherTile>& tiles() const { return m_tiles; }
    // Puts a picture that became known on the pack's tile.
    void setPicture(const QString& packID, const QImage& picture);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<CompanionSwitcherTile> m_tiles;
};

// The switcher's sections: brand headings with their tiles, then "Coming Soon".
class CompanionSwitcherSectionList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the home card")

public:
    enum Role {
        titleRole = Qt::UserRole + 1,
        topInsetRole, // 0 for the first section, 8 for the others
        tilesRole,    // the section's CompanionSwitcherTileList
    };

    struct Section
    {
        QString title;
        std::vector<CompanionSwitcherTile> tiles;
    };

    using QAbstractListModel::QAbstractListModel;
    ~CompanionSwitcherSectionList() override;

    void setSections(std::vector<Section> sections);
    void setPicture(const QString& packID, const QImage& picture);
    // The sections shown, for tests and the card.
    qsizetype count() const { return qsizetype(m_sections.size()); }
    QString title(qsizetype section) const { return m_sections.at(std::size_t(section)).title; }
    const CompanionSwitcherTileList& tiles(qsizetype section) const
    {
        return *m_sections.at(std::size_t(section)).tiles;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Shown
    {
        QString title;
        std::unique_ptr<CompanionSwitcherTileList> tiles;
    };
    std::vector<Shown> m_sections;
};

} // namespace plumora
