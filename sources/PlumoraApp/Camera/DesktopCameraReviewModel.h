#pragma once

#include "PlumoraApp/Camera/DesktopCameraVideoPlayer.h"
#include "PlumoraAppSupport/Clock.h"

#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DesktopCameraFraming;
class DesktopCameraReview;
class DesktopCameraVideoPlayerController;

// What the review sheet shows of the capture under review and what its buttons do: the badges,
// the saved path with its short copy confirmation, the share tiles, Discard and Done.
// While a trim is being saved every action waits and a dismissal only says so.
class DesktopCameraReviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_MOC_INCLUDE("PlumoraApp/Camera/DesktopCameraVideoPlayerController.h")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(bool isPhoto READ isPhoto NOTIFY changed)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY changed)
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY changed)
    Q_PROPERTY(bool derivedClip READ derivedClip NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // One row per badge: symbol and text.
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    // One row per share target this desktop offers: id, title, subtitle, symbol, enabled.
    Q_PROPERTY(QVariantList shareTiles READ shareTiles NOTIFY changed)
    Q_PROPERTY(bool pathCopied READ pathCopied NOTIFY pathCopiedChanged)
    // A video under review with a trim selection: the trim card, its bar and Save Trim show.
    Q_PROPERTY(bool trimmingShown READ trimmingShown NOTIFY changed)
    // The selection leaves out more than a sliver at either end.
    Q_PROPERTY(bool trimChanged READ trimChanged NOTIFY changed)
    Q_PROPERTY(double trimStartFraction READ trimStartFraction NOTIFY changed)
    Q_PROPERTY(double trimEndFraction READ trimEndFraction NOTIFY changed)
    Q_PROPERTY(QString trimStartText READ trimStartText NOTIFY changed)
    Q_PROPERTY(QString trimEndText READ trimEndText NOTIFY changed)
    // "Trim · <length of the selection>".
    Q_PROPERTY(QString trimSpanText READ trimSpanText NOTIFY changed)
    Q_PROPERTY(QString trimExplanation READ trimExplanation NOTIFY changed)
    Q_PROPERTY(bool saveTrimEnabled READ saveTrimEnabled NOTIFY changed)
    // The player of the video under review; null without one.
    Q_PROPERTY(plumora::DesktopCameraVideoPlayerController* player READ player CONSTANT)

public:
    static constexpr Duration copyConfirmation = std::chrono::milliseconds(1400);

    // Without `player` a video shows no moving picture; everything else works.
    struct Parts
    {
        DesktopCameraReview& review;
        DesktopCameraFraming& framing;
        Clock& clock;
        std::unique_ptr<DesktopCameraVideoPlayer> player = nullptr;
    };

    explicit DesktopCameraReviewModel(Parts parts, QObject* parent = nullptr);
    ~DesktopCameraReviewModel() override;

    bool open() const;
    bool isPhoto() const;
    QUrl fileUrl() const;
    QString savedPath() const;
    bool derivedClip() const;
    bool saving() const;
    QVariantList badges() const;
    QVariantList shareTiles() const;
    bool pathCopied() const { return m_pathCopied; }
    bool trimmingShown() const;
    bool trimChanged() const;
    double trimStartFraction() const;
    double trimEndFraction() const;
    QString trimStartText() const;
    QString trimEndText() const;
    QString trimSpanText() const;
    QString trimExplanation() const;
    bool saveTrimEnabled() const { return trimChanged() && !saving(); }
    DesktopCameraVideoPlayerController* player() const { return m_player.get(); }

    // "%d:%02d" of the seconds rounded up; a negative length is 0:00.
    static QString formattedDuration(double seconds);
    // Seconds to the nearest tenth, "%d:%02d.%d", or "%d:%02d" on a whole second; below 0 is 0:00.
    static QString formattedTrimTime(double seconds);

    Q_INVOKABLE void copyPath();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void share(const QString& target);
    Q_INVOKABLE void discard();
    Q_INVOKABLE void done();
    // The backdrop, Escape: ends the review unless a trim is being saved.
    Q_INVOKABLE void dismiss();
    // A drag of the start (leading) or end handle, `dx` stage points from where it began on a bar
    // `barWidth` wide: the edge moves with the pointer from where it stood when the drag began.
    // Nothing while a trim is being saved.
    Q_INVOKABLE void dragTrimHandle(bool leading, double dx, double barWidth);
    Q_INVOKABLE void endTrimDrag(bool leading);
    Q_INVOKABLE void resetTrim();
    // Starts saving the selection as a new clip; the sheet does not wait for it.
    Q_INVOKABLE void saveTrim();

Q_SIGNALS:
    void changed();
    void pathCopiedChanged();

private:
    void setPathCopied(bool copied);
    // Points the player at the video under review and its selection, or lets it go.
    void configurePlayer();

    DesktopCameraReview& m_review;
    // The status line and the keyboard, for a dismissal that has to wait.
    DesktopCameraFraming& m_framing;
    Clock& m_clock;
    bool m_pathCopied = false;
    Clock::TimerId m_copyTimer = 0;
    std::unique_ptr<DesktopCameraVideoPlayerController> m_player;
    std::optional<double> m_leadingAnchor;
    std::optional<double> m_trailingAnchor;
};

} // namespace plumora
