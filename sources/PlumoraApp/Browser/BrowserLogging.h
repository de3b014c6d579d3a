#pragma once

#include <QLoggingCategory>

namespace plumora {

Q_DECLARE_LOGGING_CATEGORY(lcBrowser)

} // namespace plumora
