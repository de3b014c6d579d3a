// Child process for the journal's crash tests.
//   append <root>: opens a session, says "started", then records events numbered from 0 as
//     fast as it can, saying each number once its line is written, until it is killed.
//   crash <root> <notes folder> <SIGSEGV|SIGABRT>: installs the fatal-signal note, opens a
//     session, says its process id and dies of that signal.
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/FatalSignalNote.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString root = QString::fromLocal8Bit(argv[2]);
    plumora::PlumoraDiagnosticsStore::Options options;
    options.diagnosticsRootOverride = root;
    const plumora::AppPaths paths = plumora::AppPaths::underRoot(root);

    if (mode == QStringLiteral("append")) {
        plumora::PlumoraDiagnosticsStore store(paths, nullptr, options);
        store.startSession();
        std::fputs("started\n", stdout);
        std::fflush(stdout);
        for (long long seq = 0;; ++seq) {
            // Sizes vary so that a torn line would show.
            store.record(
                plumora::PlumoraDiagnosticsLogLevel::info, QStringLiteral("test"), QStringLiteral("event"),
                plumora::DiagnosticsMetadata{{QStringLiteral("seq"), QString::number(seq)},
                                             {QStringLiteral("payload"), QString(int(seq % 700), 'x')}});
            store.flush();
            std::printf("%lld\n", seq);
            std::fflush(stdout);
        }
    }
    if (mode == QStringLiteral("crash") && argc == 5) {
        const QString notes = QString::fromLocal8Bit(argv[3]);
        plumora::FatalSignalNote::install(notes,
                                          QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        options.crashReportDirectories = {notes};
        plumora::PlumoraDiagnosticsStore store(paths, nullptr, options);
        store.startSession();
        std::printf("%d\n", int(::getpid()));
        std::fflush(stdout);
        // No core file: the test only needs the note.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (std::string(argv[4]) == "SIGABRT")
            std::abort();
        std::raise(SIGSEGV);
    }
    return 2;
}
