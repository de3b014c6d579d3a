#include "PlumoraApp/Automation/AutomationStatusFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace plumora {

void appendAutomationStatus(const QString& line, const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // One call both appends to a file that is there and makes a missing one owner-only.
    const int file =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += step;
    }
    ::close(file);
}

} // namespace plumora
