// Child process for the desktop audio output's teardown tests: the program's own order of
// objects (the application first, the output after it, as main makes them), so the test sees
// how the process ends.
//   <sound file> finish: plays the sound to its end, says "finished", returns from main.
//   <sound file> quit: starts the sound, says "playing" and quits the event loop while it plays.
//   <sound file> decoding: quits while the sound is still being decoded.
// Each says "device: <name>" first (empty without an output device). The output keeps a clock of
// its own, as the app's does.
#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"
#include "PlumoraPlatformKit/ProcessExit.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

int playAndQuit(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const bool quitWhilePlaying = mode == QStringLiteral("quit");

    plumora::DesktopAudioOutput output(nullptr);
    std::printf("device: %s\n", qPrintable(output.deviceName()));
    std::fflush(stdout);

    int status = 0;
    QObject context;
    output.loadClip(
        path, &context,
        [&](std::shared_ptr<const plumora::AudioClip> clip, std::optional<plumora::IoError> problem) {
            if (!clip) {
                std::printf("problem: %s\n", problem ? problem->what() : "none");
                status = 3;
                QCoreApplication::quit();
                return;
            }
            const plumora::AudioVoiceId voice = output.play(clip);
            if (quitWhilePlaying) {
                std::printf("playing\n");
                // One turn of the loop, so the sink has begun pulling.
                QTimer::singleShot(50, &context, [] { QCoreApplication::quit(); });
                return;
            }
            QObject::connect(&output, &plumora::AudioOutput::voiceFinished, &context,
                             [voice](plumora::AudioVoiceId finished) {
                                 if (finished != voice)
                                     return;
                                 std::printf("finished\n");
                                 QCoreApplication::quit();
                             });
        });
    if (mode == QStringLiteral("decoding")) {
        // The decode starts on the loop's first turn; the quit comes on the turn after it.
        QTimer::singleShot(0, &context, [&context] {
            QTimer::singleShot(0, &context, [] {
                std::printf("decoding\n");
                QCoreApplication::quit();
            });
        });
    }
    // Never waits forever on a sink that does not pull.
    QTimer::singleShot(10000, &context, [&status] {
        std::printf("timed out\n");
        status = 4;
        QCoreApplication::quit();
    });
    const int exitCode = QCoreApplication::exec();
    std::fflush(stdout);
    return status != 0 ? status : exitCode;
}

} // namespace

// Ends as the app does: everything made above is gone, the libraries' static teardown is skipped.
int main(int argc, char** argv)
{
    plumora::exitSkippingLibraryTeardown(playAndQuit(argc, argv));
}
