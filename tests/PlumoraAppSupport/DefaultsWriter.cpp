// Child process for the crash-safety test: rewrites the defaults file as fast as it can until
// it is killed, carrying on from the stored counter and changing the payload size each time
// so a torn write would be visible. It says "written" on stdout once its first write is
// complete, so the test can kill it in the middle of the later ones.
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    plumora::RealClock clock;
    auto defaults = plumora::UserDefaults::openFile(QString::fromLocal8Bit(argv[1]), clock);
    const auto stored = defaults->json(QStringLiteral("state"));
    qint64 counter = stored ? stored->value("counter", qint64(0)) : 0;
    for (bool first = true;; first = false) {
        ++counter;
        // One write per step, with a payload whose size follows the counter, so the test can
        // tell a consistent file from a torn one.
        defaults->setJson(QStringLiteral("state"),
                          plumora::Json{{"counter", counter}, {"payload", std::string(counter % 5000, 'x')}});
        defaults->flush(); // no event loop runs here, so every write goes out at once
        if (first) {
            std::fputs("written\n", stdout);
            std::fflush(stdout);
        }
    }
}
