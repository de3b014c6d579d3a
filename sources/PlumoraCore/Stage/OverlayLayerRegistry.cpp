#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <QtGlobal>

#include <algorithm>

namespace plumora {

void OverlayLayerRegistry::addRow(OverlayLayerRegistration layer, bool present)
{
    Q_ASSERT(std::none_of(m_rows.begin(), m_rows.end(), [&](const Row& row) {
        return row.layer.place == layer.place && row.layer.name == layer.name;
    }));
    m_rows.push_back({std::move(layer), present});
    Q_EMIT rowsChanged();
}

void OverlayLayerRegistry::setPresent(OverlayLayerPlace place, const QString& name, bool present)
{
    for (Row& row : m_rows) {
        if (row.layer.place != place || row.layer.name != name)
            continue;
        if (row.present == present)
            return;
        row.present = present;
        Q_EMIT presenceChanged();
        return;
    }
}

std::vector<OverlayLayerRegistry::Row> OverlayLayerRegistry::rows(OverlayLayerPlace place) const
{
    std::vector<Row> rows;
    for (const Row& row : m_rows)
        if (row.layer.place == place)
            rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return OverlayLayerOrder::listNumberBefore(a.layer.listNumber, b.layer.listNumber);
    });
    return rows;
}

std::optional<QString> OverlayLayerRegistry::shownHeadCard(bool headLineShown) const
{
    const std::vector<Row> stageRows = rows(OverlayLayerPlace::stage);
    const Row* shown = nullptr;
    for (const Row& row : stageRows) {
        const std::optional<OverlayHeadCard>& card = row.layer.headCard;
        if (!card || !row.present || (headLineShown && card->givesWayToHeadLine))
            continue;
        if (!shown || card->priority > shown->layer.headCard->priority)
            shown = &row;
    }
    if (!shown)
        return std::nullopt;
    return shown->layer.name;
}

namespace OverlayLayerOrder {

namespace {

struct ListNumber
{
    int number = 0;
    QString letter;
};

ListNumber parsed(const QString& listNumber)
{
    qsizetype digits = 0;
    while (digits < listNumber.size() && listNumber.at(digits).isDigit())
        ++digits;
    return {listNumber.left(digits).toInt(), listNumber.mid(digits)};
}

} // namespace

bool listNumberBefore(const QString& a, const QString& b)
{
    const ListNumber left = parsed(a);
    const ListNumber right = parsed(b);
    if (left.number != right.number)
        return left.number < right.number;
    return left.letter < right.letter;
}

std::vector<QString> mountedInDrawingOrder(std::vector<Entry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return listNumberBefore(a.listNumber, b.listNumber);
    });
    std::erase_if(entries, [](const Entry& entry) { return !entry.mounted; });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.zIndex < b.zIndex; });
    std::vector<QString> names;
    names.reserve(entries.size());
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    return names;
}

} // namespace OverlayLayerOrder

} // namespace plumora
