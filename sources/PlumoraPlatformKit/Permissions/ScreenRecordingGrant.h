#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace plumora {

class UserDefaults;

// The program's own question whether it may capture the screen (X11 asks nobody).
class ScreenRecordingConsent
{
public:
    virtual ~ScreenRecordingConsent() = default;
    // Answers whether the user allowed it.
    virtual QCoro::Task<bool> askScreenRecordingConsent() = 0;
};

// The user's screen-recording grant, kept in one user-defaults key. A refusal is not stored:
// the next capture, or the Grant row in the settings, asks again. Main thread.
class ScreenRecordingGrant
{
public:
    static constexpr auto grantedKey = "plumora.screenRecordingGranted";

    struct Parts
    {
        UserDefaults& defaults;
        ScreenRecordingConsent& consent;
    };

    explicit ScreenRecordingGrant(Parts parts);

    bool granted() const;
    // True at once when granted; otherwise asks once and stores a yes. A request while the
    // question is still open answers false rather than asking twice.
    QCoro::Task<bool> requestConsent();

private:
    UserDefaults& m_defaults;
    ScreenRecordingConsent& m_consent;
    bool m_asking = false;
};

} // namespace plumora
