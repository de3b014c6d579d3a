#pragma once

#include "PlumoraApp/Menu/MenuBackdropStream.h"

#include <QImage>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTimer>

#include <chrono>

namespace plumora {

// One pass of the backdrop's clip decoded by the decoder program in a child process, so that
// the program itself never loads a video decoder: the child sends the shown slots' pictures,
// already made at the size asked for, and ends. Each picture is announced as it arrives; the
// pass ends once the whole stream was read and the child exited cleanly. A child that cannot
// start, crashes, sends a broken stream or falls silent fails the pass, once; destroying the
// decoding stops the child.
class MenuBackdropDecoding : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        // The decoder program; `defaultProgram()` in the program.
        QString program;
        QString video;
        QSize pixels;
        double cornerRadiusPixels = 0;
        // The longest the child may stay silent before it counts as hung.
        std::chrono::milliseconds silenceLimit = std::chrono::seconds(5);
    };

    // The decoder program installed beside the executable's folder.
    static QString defaultProgram();

    explicit MenuBackdropDecoding(Request request, QObject* parent = nullptr);
    ~MenuBackdropDecoding() override;

    void start();

Q_SIGNALS:
    void pictureArrived(int slot, const QImage& picture);
    void passEnded(int length);
    // `reason` says what went wrong, for the log.
    void failed(const QString& reason);

private:
    void readPictures();
    void childFinished(int exitCode, QProcess::ExitStatus status);
    void childError(QProcess::ProcessError error);
    void fail(const QString& reason);
    QString childsLastWords();

    Request m_request;
    QProcess m_child;
    MenuBackdropStreamReader m_reader;
    QTimer m_silence;
    bool m_over = false;
};

} // namespace plumora
