#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace plumora::testing {

// A private sound server (PulseAudio) on a socket in a temporary folder, with one null sink as
// the default output and one null source ("PlumoraTestMicrophone", silent) as the default input:
// Qt Multimedia lists no monitor of a sink among its inputs. While it lives, PULSE_SERVER points this
// process's sound clients at it, so the user's own sound server is never touched. Qt Multimedia keeps the
// server it met first, so start it before the program's first use of audio.
class PrivatePulseServer
{
public:
    PrivatePulseServer() = default;
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    static bool isInstalled();

    // Starts the server and waits (up to 5 s) for its socket. On failure `error` says why.
    bool start(QString* error);

    // One server for the whole test program, started on first use; null (with the reason in
    // `error`) when it cannot start.
    static PrivatePulseServer* shared(QString* error);

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    std::optional<QByteArray> m_savedServer;
    bool m_changedEnvironment = false;
};

} // namespace plumora::testing
