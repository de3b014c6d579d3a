#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"

#include <QCoreApplication>

namespace plumora {

bool isOwnProcess(qint64 processId)
{
    return processId > 0 && processId == QCoreApplication::applicationPid();
}

} // namespace plumora
