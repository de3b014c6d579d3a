// Child process for the crash-safety test: rewrites the defaults file as fast as it can until
// it is killed, carrying on from the stored counter and changing the payload size each time
// so a torn write would be visible.
#include "PlumoraAppSupport/UserDefaults.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    auto defaults = plumora::UserDefaults::openFile(QString::fromLocal8Bit(argv[1]));
    for (qint64 counter = defaults->integer(QStringLiteral("counter")).value_or(0) + 1;; ++counter) {
        defaults->setString(QStringLiteral("payload"), QString(int(counter % 5000), QLatin1Char('x')));
        defaults->setInteger(QStringLiteral("counter"), counter);
    }
}
