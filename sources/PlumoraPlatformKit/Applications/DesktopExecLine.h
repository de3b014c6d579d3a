#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// The program and arguments of a desktop entry's Exec line: split at unquoted spaces, quotes
// and their escapes removed, and the field codes filled (%u/%f with the first address, %U/%F
// with all, %c with the entry's name, %% as "%"; the others dropped). None when the line is
// empty or a quote is left open.
std::optional<QStringList> desktopExecArguments(const QString& exec, const QStringList& addresses,
                                                const QString& name);

} // namespace plumora
