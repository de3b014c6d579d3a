#pragma once

#include <QString>

namespace plumora::AccessoryLineNames {

// The companion's name as the outfit lines insert it: trimmed, "your companion" when blank.
QString companionName(const QString& name);

} // namespace plumora::AccessoryLineNames
