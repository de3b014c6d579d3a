#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppStatusModel;
class DesktopCameraController;

// What the review sheet shows of the capture under review and what its buttons do: the badges,
// the saved path with its short copy confirmation, the share tiles and friends, Discard and Done.
// While a trim is being saved every action waits and a dismissal only says so.
class DesktopCameraReviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(bool isPhoto READ isPhoto NOTIFY changed)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY changed)
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY changed)
    Q_PROPERTY(bool derivedClip READ derivedClip NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // One row per badge: symbol and text.
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    // One row per share target: id, title, subtitle, symbol, enabled.
    Q_PROPERTY(QVariantList shareTiles READ shareTiles NOTIFY changed)
    // One row per friend: id and title ("Share with <name>").
    Q_PROPERTY(QVariantList friends READ friends NOTIFY changed)
    Q_PROPERTY(bool pathCopied READ pathCopied NOTIFY pathCopiedChanged)

public:
    static constexpr Duration copyConfirmation = std::chrono::milliseconds(1400);

    DesktopCameraReviewModel(DesktopCameraController& camera, AppStatusModel& status, Clock& clock,
                             QObject* parent = nullptr);
    ~DesktopCameraReviewModel() override;

    bool open() const;
    bool isPhoto() const;
    QUrl fileUrl() const;
    QString savedPath() const;
    bool derivedClip() const;
    bool saving() const;
    QVariantList badges() const;
    QVariantList shareTiles() const;
    QVariantList friends() const;
    bool pathCopied() const { return m_pathCopied; }

    // "%d:%02d" of the seconds rounded up; a negative length is 0:00.
    static QString formattedDuration(double seconds);

    Q_INVOKABLE void copyPath();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void share(const QString& target);
    Q_INVOKABLE void shareWithFriend(const QString& friendID);
    Q_INVOKABLE void discard();
    Q_INVOKABLE void done();
    // The backdrop, Escape: ends the review unless a trim is being saved.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();
    void pathCopiedChanged();

private:
    void setPathCopied(bool copied);

    DesktopCameraController& m_camera;
    AppStatusModel& m_status;
    Clock& m_clock;
    bool m_pathCopied = false;
    Clock::TimerId m_copyTimer = 0;
};

} // namespace plumora
