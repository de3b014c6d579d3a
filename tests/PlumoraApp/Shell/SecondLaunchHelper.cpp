// A later launch in a process of its own, as the program's entry does it, against the socket a
// test names: `helper [--patience-ms <ms>] <socket> [arguments...]`, waiting 5 s for the running
// instance as the program does unless told otherwise. Exits 0 once handed over, 1 when the running
// instance did not answer, 3 when no instance runs (the launch would start the program).
// `helper --lock-and-vanish <socket>` takes the single-instance lock and ends without releasing
// it, as a crashed instance leaves it.

#include "PlumoraApp/Shell/SingleInstance.h"

#include <QStringList>

#include <chrono>
#include <cstdlib>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.size() >= 3 && arguments.at(1) == QStringLiteral("--lock-and-vanish")) {
        auto* lock = new plumora::SingleInstanceLock(arguments.at(2)); // never released
        if (lock->tryLock() != plumora::SingleInstanceLock::Outcome::running)
            return 2;
        std::_Exit(0);
    }
    std::chrono::milliseconds patience = std::chrono::seconds(5);
    if (arguments.size() >= 3 && arguments.at(1) == QStringLiteral("--patience-ms")) {
        patience = std::chrono::milliseconds(arguments.at(2).toInt());
        arguments.remove(1, 2);
    }
    if (arguments.size() < 2)
        return 2;
    const QString socket = arguments.takeAt(1);
    plumora::SingleInstanceLock lock(socket);
    if (lock.tryLock() != plumora::SingleInstanceLock::Outcome::alreadyRunning)
        return 3;
    return plumora::SingleInstance::handOff(socket, plumora::SingleInstance::linkArgument(arguments),
                                            patience)
               ? 0
               : 1;
}
