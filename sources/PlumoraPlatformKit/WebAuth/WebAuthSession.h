#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QObject>
#include <QString>
#include <QUrl>

// The bundle's header includes this one; users of the session include <qcoro/qcorotask.h>.
namespace QCoro {
template <typename T> class Task;
} // namespace QCoro

namespace plumora {

// Why a web sign-in ended without a callback address.
class WebAuthSessionError : public PlumoraError
{
public:
    enum class Kind {
        failedToStart, // the desktop has no sign-in sheet, or refused to show one
        cancelled,     // the user closed the sheet
        noCallback,    // the sheet ended with neither an address nor an error of its own
        failed,        // any other failure the sheet reported
    };

    explicit WebAuthSessionError(Kind kind, const QString& message = {});

    Kind kind() const { return m_kind; }
    // The sentence for the sign-in page: the sheet's own message, or a fixed one per kind.
    QString description() const;

private:
    Kind m_kind;
    QString m_message;
};

// Signing in on a provider's web page. A sheet shows the page and hands back the address the
// page redirects to on the program's own scheme; where the desktop has no such sheet, the page
// opens in the default browser and the redirect comes back as an opened link.
class WebAuthSession : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~WebAuthSession() override = default;

    // Shows `url` and answers the callback address on `callbackScheme` it redirects to; throws a
    // WebAuthSessionError otherwise.
    virtual QCoro::Task<QUrl> authenticate(QUrl url, QString callbackScheme) = 0;
    // Opens `url` in the user's default browser; false when the desktop refuses it.
    virtual bool openInDefaultBrowser(const QUrl& url) = 0;
};

} // namespace plumora
