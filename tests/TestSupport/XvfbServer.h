#pragma once

#include <QSize>
#include <QString>

#include <sys/types.h>

namespace plumora::testing {

// A private X server for one test program: Xvfb on a display it picks itself (-displayfd), so
// parallel test programs never collide. Stopped when destroyed, and ends with the thread that
// started it (the test program's main thread) even when the program is killed.
class XvfbServer
{
public:
    explicit XvfbServer(QSize screenSize = QSize(1280, 800));
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool isInstalled();

    // How the server can share memory with its clients (MIT-SHM), for the tests of what a client
    // does where it cannot: no extension, or the server in an IPC namespace of its own (as in
    // another container), where a client's segments are not found. Set before start().
    enum class SharedMemory { WithClients, NoExtension, OtherIpcNamespace };
    void setSharedMemory(SharedMemory sharing) { m_sharedMemory = sharing; }
    SharedMemory sharedMemory() const { return m_sharedMemory; }

    // Starts the server and waits (up to 10 s) until it accepts clients. On failure `error`
    // says why.
    bool start(QString* error);
    bool isRunning() const { return m_pid > 0; }
    // ":<number>".
    QString displayName() const { return m_displayName; }

private:
    void stop();

    QSize m_screenSize;
    SharedMemory m_sharedMemory = SharedMemory::WithClients;
    pid_t m_pid = -1;
    QString m_displayName;
};

} // namespace plumora::testing
