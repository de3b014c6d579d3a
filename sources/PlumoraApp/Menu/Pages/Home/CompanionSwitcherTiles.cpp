#include "PlumoraApp/Menu/Pages/Home/CompanionSwitcherTiles.h"

namespace plumora {

CompanionSwitcherTileList::CompanionSwitcherTileList(std::vector<CompanionSwitcherTile> tiles,
                                                     QObject* parent)
    : QAbstractListModel(parent), m_tiles(std::move(tiles))
{
}

void CompanionSwitcherTileList::setPicture(const QString& packID, const QImage& picture)
{
    for (std::size_t row = 0; row < m_tiles.size(); ++row) {
        if (m_tiles[row].packID != packID)
            continue;
        m_tiles[row].picture = picture;
        const QModelIndex changed = index(int(row));
        Q_EMIT dataChanged(changed, changed, {pictureRole});
    }
}

int CompanionSwitcherTileList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant CompanionSwitcherTileList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_tiles.size()))
        return {};
    const CompanionSwitcherTile& tile = m_tiles[std::size_t(index.row())];
    switch (role) {
    case packIDRole:
        return tile.packID;
    case nameRole:
        return tile.name;
    case symbolNameRole:
        return tile.symbolName;
    case pictureRole:
        return QVariant::fromValue(ComposerPicture{tile.picture});
    case activeRole:
        return tile.active;
    case availableRole:
        return tile.available;
    case dimmedRole:
        return tile.dimmed;
    case showsCareRole:
        return tile.showsCare;
    case careTextRole:
        return QString::number(tile.care);
    case careColorRole:
        return tile.careColor;
    case showsUnavailableTagRole:
        return tile.showsUnavailableTag;
    case accessibleNameRole:
        return tile.accessibleName;
    case previewSideRole:
        return tile.previewSide;
    case previewOffsetRole:
        return tile.previewOffset;
    }
    return {};
}

QHash<int, QByteArray> CompanionSwitcherTileList::roleNames() const
{
    return {{packIDRole, "packID"},
            {nameRole, "name"},
            {symbolNameRole, "symbolName"},
            {pictureRole, "picture"},
            {activeRole, "active"},
            {availableRole, "available"},
            {dimmedRole, "dimmed"},
            {showsCareRole, "showsCare"},
            {careTextRole, "careText"},
            {careColorRole, "careColor"},
            {showsUnavailableTagRole, "showsUnavailableTag"},
            {accessibleNameRole, "accessibleName"},
            {previewSideRole, "previewSide"},
            {previewOffsetRole, "previewOffset"}};
}

CompanionSwitcherSectionList::~CompanionSwitcherSectionList() = default;

void CompanionSwitcherSectionList::setSections(std::vector<Section> sections)
{
    beginResetModel();
    // The old lists go after the reset, once no view holds them.
    std::vector<Shown> old = std::move(m_sections);
    m_sections.clear();
    for (Section& section : sections)
        m_sections.push_back(
            {section.title, std::make_unique<CompanionSwitcherTileList>(std::move(section.tiles), this)});
    endResetModel();
    for (Shown& shown : old)
        shown.tiles.release()->deleteLater();
}

void CompanionSwitcherSectionList::setPicture(const QString& packID, const QImage& picture)
{
    for (Shown& shown : m_sections)
        shown.tiles->setPicture(packID, picture);
}

int CompanionSwitcherSectionList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sections.size());
}

QVariant CompanionSwitcherSectionList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_sections.size()))
        return {};
    const Shown& shown = m_sections[std::size_t(index.row())];
    switch (role) {
    case titleRole:
        return shown.title;
    case topInsetRole:
        return index.row() == 0 ? 0.0 : 8.0;
    case tilesRole:
        return QVariant::fromValue(static_cast<QObject*>(shown.tiles.get()));
    }
    return {};
}

QHash<int, QByteArray> CompanionSwitcherSectionList::roleNames() const
{
    return {{titleRole, "title"}, {topInsetRole, "topInset"}, {tilesRole, "tiles"}};
}

} // namespace plumora
