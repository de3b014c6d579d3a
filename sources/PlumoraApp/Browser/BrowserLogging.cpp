#include "PlumoraApp/Browser/BrowserLogging.h"

namespace plumora {

Q_LOGGING_CATEGORY(lcBrowser, "com.plumora.app.browser")

} // namespace plumora
