// backdropgen <output.mp4>: writes the menu header's looping backdrop video. Run it and commit
// the result as resources/Backgrounds/MenuHeaderBackdrop.mp4.
#include "backdropgen/BackdropVideoWriter.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2 || arguments[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: backdropgen <output.mp4>\n");
        return 2;
    }
    // The encoder's statistics are noise here; its warnings and errors still show.
    av_log_set_level(AV_LOG_WARNING);
    try {
        plumora::backdropgen::writeBackdropVideo({}, arguments[1]);
    } catch (const plumora::backdropgen::BackdropWriteError& error) {
        std::fprintf(stderr, "backdropgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
