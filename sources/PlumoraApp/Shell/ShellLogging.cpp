#include "PlumoraApp/Shell/ShellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "com.plumora.app.shell")
