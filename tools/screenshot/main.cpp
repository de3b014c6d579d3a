// Grabs the whole X screen of $DISPLAY into a PNG file, so a run under a virtual display can be
// looked at afterwards. An output ending in ".ppm" is written as a plain pixel map, which a
// script can read without an image library.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png|output.ppm>\n", argv[0]);
        return 2;
    }
    // Always the real X server: an inherited QT_QPA_PLATFORM=offscreen would grab nothing.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);

    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "no screen on this display\n");
        return 1;
    }
    // Window 0 is the root window: every screen of the display, as composed.
    const QPixmap grabbed = screen->grabWindow(0);
    if (grabbed.isNull()) {
        std::fprintf(stderr, "could not grab the screen\n");
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const char* format = output.endsWith(QStringLiteral(".ppm")) ? "PPM" : "PNG";
    if (!grabbed.save(output, format)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
