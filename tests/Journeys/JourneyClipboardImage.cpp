// Another program that copied a picture, for the journeys: it owns the display's CLIPBOARD with
// the PNG file it is given, as an image editor's Copy does, and says "ready" once it does. It
// keeps the selection until it is ended (at most two minutes, so a journey that lost it leaves
// nothing behind) or another program takes it.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull())
        return 3;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(picture);
    QObject::connect(clipboard, &QClipboard::dataChanged, &application, [clipboard] {
        if (!clipboard->ownsClipboard())
            QGuiApplication::quit();
    });
    QTimer::singleShot(std::chrono::minutes(2), &application, &QGuiApplication::quit);
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
