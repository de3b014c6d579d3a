// An installed application's stand-in for the journeys: started by the program from a desktop
// entry, it shows one window with the WM_CLASS and title it is given and names its process, as
// a toolkit does, until it is ended (at most two minutes, so a journey that lost it leaves
// nothing behind), or until its display goes.
#include "Journeys/OtherProgramWindow.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <thread>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QByteArray instance = argv[1];
    const QByteArray title = argv[2];
    // Low enough on the screen for the companion to stand on its top edge whole.
    plumora::testing::OtherProgramWindow window(QString::fromLocal8Bit(qgetenv("DISPLAY")), title,
                                                QRect(260, 300, 560, 360), 0x2f6f9f,
                                                plumora::testing::WindowClass{instance, instance});
    window.announceProcess(static_cast<std::uint32_t>(::getpid()));
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < 120s && window.connected(); waited += 100ms) {
        window.presses();
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}
