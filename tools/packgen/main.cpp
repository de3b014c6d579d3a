// packgen: writes a complete companion pack from a description file.
//
//   packgen --description <file.json> --output <pack folder>
//   packgen --description <file.json> --render <clip> --time <seconds> --image <file.png> [--size <px>]
//
// The second form draws one frame of a clip (or the setup pose with an empty clip name) for a
// quick look while authoring.

#include "packgen/PackGenerator.h"
#include "packgen/PoseRenderer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("packgen");

    QCommandLineParser parser;
    parser.setApplicationDescription("Generates a companion pack from a description file.");
    parser.addHelpOption();
    QCommandLineOption description("description", "Description file (JSON).", "file");
    QCommandLineOption output("output", "Pack folder to write.", "folder");
    QCommandLineOption render("render", "Draw one frame of this clip (bare or full name).", "clip");
    QCommandLineOption time("time", "Time in the clip, seconds.", "seconds", "0");
    QCommandLineOption image("image", "Where --render writes its picture.", "file");
    QCommandLineOption size("size", "Picture size in pixels for --render.", "pixels", "512");
    parser.addOptions({description, output, render, time, image, size});
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(description) || (!parser.isSet(output) && !parser.isSet(render))) {
        err << "packgen: error: --description and either --output or --render are required\n";
        return 64;
    }

    using namespace plumora::packgen;
    try {
        PackDescription d = loadDescription(parser.value(description));
        GeneratedPack pack = generatePack(d);
        if (parser.isSet(output))
            writePack(pack, parser.value(output));
        if (parser.isSet(render)) {
            std::string clip = parser.value(render).toStdString();
            if (!clip.empty() && !pack.skeleton.clip(clip))
                clip = d.clip(clip);
            if (!clip.empty() && !pack.skeleton.clip(clip)) {
                err << "packgen: error: no clip named " << parser.value(render) << "\n";
                return 1;
            }
            PoseRenderer renderer(pack.skeleton, pack.atlas);
            QImage frame = renderer.render(parser.value(size).toInt(), clip, parser.value(time).toDouble());
            if (!parser.isSet(image) || !frame.save(parser.value(image), "PNG")) {
                err << "packgen: error: cannot write the picture (give --image <file.png>)\n";
                return 1;
            }
        }
    } catch (const DescriptionError& error) {
        err << "packgen: error: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        err << "packgen: error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
