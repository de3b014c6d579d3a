#include "PlumoraAppSupport/Diagnostics/FatalSignalNote.h"

#include "PlumoraAppSupport/Diagnostics/DiagnosticsFiles.h"
#include "PlumoraAppSupport/Errors.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace plumora::FatalSignalNote {

namespace {
struct FatalSignal
{
    int number;
    const char* name;
};
constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}, {SIGABRT, "SIGABRT"},
};

// Everything the handler needs is prepared here, as it may not allocate or format.
char gNotePath[4096];
char gNoteHeader[512];
// A stack overflow leaves no stack for the handler; it runs on this one instead.
char gAlternateStack[64 * 1024];

struct NoteText
{
    char bytes[768];
    std::size_t length = 0;

    void append(const char* text)
    {
        while (*text && length < sizeof bytes)
            bytes[length++] = *text++;
    }
    void appendNumber(long long value)
    {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        unsigned long long magnitude =
            negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
        do {
            digits[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
        if (negative && length < sizeof bytes)
            bytes[length++] = '-';
        while (count > 0 && length < sizeof bytes)
            bytes[length++] = digits[--count];
    }
};

// Async-signal-safe: open, write, close, time and raise only.
void writeNoteAndEnd(int signalNumber)
{
    const int savedErrno = errno;
    NoteText note;
    note.append(gNoteHeader);
    note.append("signal: ");
    note.appendNumber(signalNumber);
    for (const FatalSignal& fatal : kFatalSignals) {
        if (fatal.number == signalNumber) {
            note.append(" (");
            note.append(fatal.name);
            note.append(")");
        }
    }
    note.append("\ntime: ");
    note.appendNumber((long long)::time(nullptr));
    note.append(" seconds since 1970-01-01 UTC\n");
    const int fd = ::open(gNotePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, note.bytes, note.length);
        ::close(fd);
    }
    errno = savedErrno;
    // SA_RESETHAND restored the default action; the signal, blocked while this runs, ends the
    // process as soon as the handler returns.
    ::raise(signalNumber);
}

void copyInto(char* target, std::size_t capacity, const QByteArray& text)
{
    const std::size_t length = std::min(capacity - 1, std::size_t(text.size()));
    std::memcpy(target, text.constData(), length);
    target[length] = '\0';
}
} // namespace

QString install(const QString& folder, const QString& executableName)
{
    DiagnosticsFiles::makePrivateFolder(folder);
    const qint64 pid = ::getpid();
    const QString path = folder + QLatin1Char('/') + executableName + QLatin1Char('-') +
                         QString::number(pid) + QStringLiteral(".crash");
    const QByteArray nativePath = QFile::encodeName(path);
    if (std::size_t(nativePath.size()) >= sizeof gNotePath)
        throw IoError(path, QStringLiteral("the crash note's path is too long: %1").arg(path));
    copyInto(gNotePath, sizeof gNotePath, nativePath);
    copyInto(gNoteHeader, sizeof gNoteHeader,
             (executableName + QStringLiteral(" stopped on a fatal signal.\nprocess: ") +
              QString::number(pid) + QLatin1Char('\n'))
                 .toUtf8());

    stack_t alternate{};
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof gAlternateStack;
    ::sigaltstack(&alternate, nullptr);

    struct sigaction action
    {
    };
    action.sa_handler = writeNoteAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const FatalSignal& fatal : kFatalSignals)
        ::sigaction(fatal.number, &action, nullptr);
    return path;
}

} // namespace plumora::FatalSignalNote
