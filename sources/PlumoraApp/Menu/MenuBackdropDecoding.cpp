#include "PlumoraApp/Menu/MenuBackdropDecoding.h"

#include "PlumoraApp/Menu/MenuLogging.h"
#include "PlumoraAppSupport/OnDemandModule.h"

#include <QPointer>

namespace plumora {

namespace {

// What the child wrote to its error output is kept up to this much, for the log.
constexpr qsizetype kLastWordsBytes = 600;

} // namespace

QString MenuBackdropDecoding::defaultProgram()
{
    return OnDemandModule::besideProgram("../lib/fablewisp/fablewisp-backdrop-decoder");
}

MenuBackdropDecoding::MenuBackdropDecoding(Request request, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_reader(m_request.pixels)
{
    m_child.setProgram(m_request.program);
    m_child.setArguments({m_request.video, QString::number(m_request.pixels.width()),
                          QString::number(m_request.pixels.height()),
                          QString::number(m_request.cornerRadiusPixels, 'g', 6)});
    m_child.setStandardInputFile(QProcess::nullDevice());
    connect(&m_child, &QProcess::readyReadStandardOutput, this, &MenuBackdropDecoding::readPictures);
    connect(&m_child, &QProcess::finished, this, &MenuBackdropDecoding::childFinished);
    connect(&m_child, &QProcess::errorOccurred, this, &MenuBackdropDecoding::childError);
    m_silence.setSingleShot(true);
    m_silence.setInterval(m_request.silenceLimit);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("it sent nothing for %1 ms").arg(m_request.silenceLimit.count()));
    });
}

MenuBackdropDecoding::~MenuBackdropDecoding()
{
    m_over = true;
    m_child.disconnect(this);
    if (m_child.state() != QProcess::NotRunning) {
        m_child.kill();
        m_child.waitForFinished(1000);
    }
}

void MenuBackdropDecoding::start()
{
    const QSize pixels = m_request.pixels;
    if (pixels.isEmpty() || pixels.width() > MenuBackdropStream::kMaxSide ||
        pixels.height() > MenuBackdropStream::kMaxSide) {
        fail(
            QStringLiteral("pictures of %1x%2 cannot be asked for").arg(pixels.width()).arg(pixels.height()));
        return;
    }
    qCDebug(lcMenu) << "The header's backdrop decoder starts for pictures of" << pixels;
    m_silence.start();
    m_child.start(QIODevice::ReadOnly);
}

void MenuBackdropDecoding::readPictures()
{
    if (m_over)
        return;
    m_silence.start();
    const QByteArray bytes = m_child.readAllStandardOutput();
    MenuBackdropStreamReader::Read read = m_reader.take(bytes);
    const QPointer<MenuBackdropDecoding> alive(this);
    for (MenuBackdropStreamReader::Frame& frame : read.frames) {
        Q_EMIT pictureArrived(frame.slot, frame.picture);
        // A receiver may have let this decoding go.
        if (!alive)
            return;
    }
    if (m_reader.problem())
        fail(*m_reader.problem());
}

void MenuBackdropDecoding::childFinished(int exitCode, QProcess::ExitStatus status)
{
    const QPointer<MenuBackdropDecoding> alive(this);
    readPictures();
    if (!alive || m_over)
        return;
    if (status == QProcess::CrashExit) {
        fail(QStringLiteral("it crashed") + childsLastWords());
        return;
    }
    if (exitCode != 0) {
        fail(QStringLiteral("it exited with status %1").arg(exitCode) + childsLastWords());
        return;
    }
    m_reader.finish();
    if (m_reader.problem()) {
        fail(*m_reader.problem() + childsLastWords());
        return;
    }
    m_over = true;
    m_silence.stop();
    Q_EMIT passEnded(*m_reader.passLength());
}

void MenuBackdropDecoding::childError(QProcess::ProcessError error)
{
    // A crash is told by the finish, with the child's last words.
    if (error == QProcess::FailedToStart)
        fail(QStringLiteral("it could not start: ") + m_child.errorString());
}

void MenuBackdropDecoding::fail(const QString& reason)
{
    if (m_over)
        return;
    m_over = true;
    m_silence.stop();
    m_child.disconnect(this);
    if (m_child.state() != QProcess::NotRunning)
        m_child.kill();
    Q_EMIT failed(
        QStringLiteral("The header's backdrop decoder (%1) failed: %2").arg(m_request.program, reason));
}

QString MenuBackdropDecoding::childsLastWords()
{
    const QByteArray words = m_child.readAllStandardError().right(kLastWordsBytes).trimmed();
    return words.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(words));
}

} // namespace plumora
