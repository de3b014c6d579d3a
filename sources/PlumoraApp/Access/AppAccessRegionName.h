#pragma once

#include <QLocale>
#include <QString>

namespace plumora {

// The name of ISO region `code` ("DE") in `locale`'s language; the code itself when the language
// has none.
QString appAccessRegionDisplayName(const QString& code, const QLocale& locale);

} // namespace plumora
