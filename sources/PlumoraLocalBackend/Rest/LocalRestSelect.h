#pragma once

#include <QString>

#include <vector>

namespace plumora {

// One item of a "select" list: "*", a column ("alias:column"), or an embedded many-to-one row
// ("alias:table!hint(items)").
struct LocalSelectItem
{
    bool star = false;
    QString alias;
    QString column;
    // An embedded row when set.
    QString relation;
    QString hint;
    std::vector<LocalSelectItem> children;

    bool isEmbed() const { return !relation.isEmpty(); }
    QString outputName() const { return alias.isEmpty() ? (isEmbed() ? relation : column) : alias; }
};

// The "select" parameter, whitespace ignored; empty for the whole row. Throws LocalRestError
// (PGRST100) for anything else (casts, JSON paths, names that are not identifiers).
std::vector<LocalSelectItem> parseRestSelect(const QString& text);

} // namespace plumora
