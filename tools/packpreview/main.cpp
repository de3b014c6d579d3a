// packpreview: a companion pack's normalised preview, or an icon of the companion wearing one
// accessory variation, rendered the way the program renders them and written into the pack.

#include "PackPreviewCommand.h"

#include "PlumoraAppSupport/Errors.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // A command-line tool: it draws offscreen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const plumora::packpreview::ParsedArguments parsed =
        plumora::packpreview::parseArguments(QGuiApplication::arguments().mid(1));
    if (!parsed.request) {
        std::fprintf(stderr, "packpreview: %s\n%s", qPrintable(parsed.error), plumora::packpreview::usage);
        return 2;
    }
    try {
        std::printf("%s\n", qPrintable(plumora::packpreview::runPackPreview(*parsed.request)));
        return 0;
    } catch (const plumora::PlumoraError& error) {
        std::fprintf(stderr, "packpreview: %s\n", error.what());
        return 1;
    }
}
