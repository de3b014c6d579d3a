// A frameless stage window over the whole screen, held where it was placed as the program holds
// its overlay: for the tests that run it under a window manager of their own. It prints its
// window id once shown and stays until it is ended.

#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"

#include <QGuiApplication>
#include <QRasterWindow>
#include <QScreen>

#include <iostream>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QRasterWindow window;
    window.setTitle(QStringLiteral("held stage"));
    QSurfaceFormat format;
    format.setAlphaBufferSize(8);
    window.setFormat(format);
    window.setFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint |
                    Qt::WindowDoesNotAcceptFocus);
    const QRect frame = window.screen()->geometry();
    window.setGeometry(frame);
    plumora::DesktopWindowManagerHints hints;
    hints.holdPlacement(window, frame);
    window.show();
    std::cout << window.winId() << std::endl;
    return application.exec();
}
