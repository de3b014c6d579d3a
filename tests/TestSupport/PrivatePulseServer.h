#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace plumora::testing {

// A private sound server (PulseAudio) on a socket in a temporary folder, with one null sink as
// the default output (the speaker) and as the default input a source ("PlumoraTestMicrophone")
// that hears what is played into a second null sink, `microphoneSink` (silence until then): Qt
// Multimedia lists no monitor of a sink among its inputs, so the monitor is remapped. The user's own sound
// server is never touched. For this process's own clients, PULSE_SERVER points at it while it
// lives; Qt Multimedia keeps the server it met first, so start it before the program's first use
// of audio. A server for other programs (a journey's) leaves this process's environment alone and
// gives its address instead.
class PrivatePulseServer
{
public:
    enum class Clients { thisProcess, otherPrograms };
    static constexpr const char* speakerSink = "plumora_test_sink";
    static constexpr const char* microphoneSource = "plumora_test_source";
    // What is played here, the microphone hears.
    static constexpr const char* microphoneSink = "plumora_test_microphone_sink";

    explicit PrivatePulseServer(Clients clients = Clients::thisProcess) : m_clients(clients) {}
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    static bool isInstalled();

    // Starts the server and waits (up to 5 s) for its socket. On failure `error` says why.
    bool start(QString* error);
    // What PULSE_SERVER holds for a client of this server; empty until it started.
    QString address() const { return m_address; }

    // One server for the whole test program, started on first use; null (with the reason in
    // `error`) when it cannot start.
    static PrivatePulseServer* shared(QString* error);

private:
    Clients m_clients;
    QString m_address;
    QTemporaryDir m_folder;
    QProcess m_process;
    std::optional<QByteArray> m_savedServer;
    bool m_changedEnvironment = false;
};

} // namespace plumora::testing
