#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace plumora::testing {

// A window manager people run, started on a test's private X server for the faults only a
// reparenting, stacking window manager shows (frames, layers, full-screen windows). It runs in
// a process group of its own, with a session bus of its own where it needs one (xfwm4 reads its
// settings over D-Bus), and the whole group is stopped when this is destroyed.
class RealWindowManager
{
public:
    enum class Kind {
        openbox,
        xfwm4,
        // Keeps its settings in a home of its own, made for it here.
        fluxbox,
    };

    explicit RealWindowManager(Kind kind);
    ~RealWindowManager();
    RealWindowManager(const RealWindowManager&) = delete;
    RealWindowManager& operator=(const RealWindowManager&) = delete;

    static const char* name(Kind kind);
    static bool isInstalled(Kind kind);

    // Starts it on `displayName` and waits (up to 10 s) until it manages windows: it owns the
    // WM_S<screen> selection and has framed a probe window. On failure `error` says why.
    bool start(const QString& displayName, QString* error);
    void stop();

private:
    Kind m_kind;
    QProcess m_process;
    QTemporaryDir m_home;
    qint64 m_group = 0;
};

} // namespace plumora::testing
