#pragma once

#include "PlumoraApp/Chat/DesktopChatArrivals.h"
#include "PlumoraApp/Chat/DesktopChatNookGeometry.h"
#include "PlumoraApp/Chat/DesktopChatTranscriptModel.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

class DesktopChatModel;
class DesktopChatRunningTool;
class DesktopChatShownTarget;

// The docked chat nook over the desktop composer: where its layers sit, the live drags of the
// chat and of the nook's top edge and what they store, hover and resting (5 s after the pointer
// leaves), voice-mode dimming, and the transcript it shows. The stage view binds the stage's
// size and the composer's centre; the composer reads the dimming and reports its drags here too.
// Main thread.
class DesktopChatNookModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(plumora::DesktopChatTranscriptModel* transcript READ transcript CONSTANT)
    // The nook exists: the chat is expanded and the camera leaves the chrome up.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Inputs: the stage's size and the composer's centre on it (top-left origin).
    Q_PROPERTY(QSizeF stageSize READ stageSize WRITE setStageSize NOTIFY stageSizeChanged)
    Q_PROPERTY(QPointF composerPosition READ composerPosition WRITE setComposerPosition NOTIFY
                   composerPositionChanged)
    // The layers' places (stage coordinates) and sizes.
    Q_PROPERTY(double nookWidth READ nookWidth CONSTANT)
    Q_PROPERTY(double nookHeight READ nookHeight NOTIFY frameChanged)
    Q_PROPERTY(QPointF nookCenter READ nookCenter NOTIFY frameChanged)
    Q_PROPERTY(double transcriptHeight READ transcriptHeight NOTIFY frameChanged)
    Q_PROPERTY(QPointF transcriptCenter READ transcriptCenter NOTIFY frameChanged)
    Q_PROPERTY(QPointF topBarCenter READ topBarCenter NOTIFY frameChanged)
    Q_PROPERTY(QPointF resizeHandleCenter READ resizeHandleCenter NOTIFY frameChanged)
    // The chrome layers' opacities.
    Q_PROPERTY(double backgroundOpacity READ backgroundOpacity NOTIFY chromeChanged)
    Q_PROPERTY(double topBarOpacity READ topBarOpacity NOTIFY chromeChanged)
    Q_PROPERTY(double resizeHandleOpacity READ resizeHandleOpacity NOTIFY chromeChanged)
    // The composer dims with the nook: resting, and voice input while the pointer is away.
    Q_PROPERTY(bool restingChromeDimmed READ restingChromeDimmed NOTIFY chromeChanged)
    Q_PROPERTY(bool voiceChromeDimmed READ voiceChromeDimmed NOTIFY chromeChanged)
    Q_PROPERTY(bool hoverActive READ hoverActive NOTIFY chromeChanged)
    Q_PROPERTY(bool restingActive READ restingActive NOTIFY chromeChanged)
    Q_PROPERTY(bool transcriptHoverActive READ transcriptHoverActive NOTIFY chromeChanged)
    // The stored offset of the chat plus the live drag: where the composer is placed from.
    Q_PROPERTY(QSizeF combinedDesktopChatOffset READ combinedDesktopChatOffset NOTIFY
                   combinedDesktopChatOffsetChanged)
    // The title bar's text: the current target's name.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // What a screen reader says of the messages that came last (DesktopChatArrivals); each
    // arrival signals `arrivalAnnounced`, even with the same text as the one before.
    Q_PROPERTY(QString arrivalAnnouncement READ arrivalAnnouncement NOTIFY arrivalAnnounced)

public:
    static constexpr double restingDelaySeconds = 5;

    // All outlive the part.
    struct Parts
    {
        DesktopChatModel& chat;
        Clock& clock;
        BubbleTextMeasurer measurer;
        // The current target's bubbles and title, and the targets the title chip offers.
        DesktopChatShownTarget& shownTarget;
        // The tool the companion's reply runs, named by the transcript's activity indicator.
        const DesktopChatRunningTool& runningTool;
    };

    explicit DesktopChatNookModel(Parts parts, QObject* parent = nullptr);
    ~DesktopChatNookModel() override;

    // The camera hides the desktop chrome while it captures: no nook then.
    void setCameraChromeSuppressed(bool suppressed);
    // Voice input on the desktop (continuous listening, listening, or a capture held paused)
    // dims the companion's nook; nothing reports it to the nook yet.
    void setVoiceInputActive(bool active);

    DesktopChatTranscriptModel* transcript() const { return m_transcript.get(); }
    bool shown() const;
    QSizeF stageSize() const { return m_stageSize; }
    void setStageSize(const QSizeF& size);
    QPointF composerPosition() const { return m_composerPosition; }
    void setComposerPosition(const QPointF& position);

    double nookWidth() const { return DesktopChatNookGeometry::nookWidth; }
    const DesktopChatNookGeometry::Frame& frame() const { return m_frame; }
    double nookHeight() const { return m_frame.height; }
    QPointF nookCenter() const { return m_frame.center; }
    double transcriptHeight() const { return m_frame.transcriptHeight; }
    QPointF transcriptCenter() const { return m_frame.transcriptCenter; }
    QPointF topBarCenter() const { return m_frame.topBarCenter; }
    QPointF resizeHandleCenter() const { return m_frame.resizeHandleCenter; }

    DesktopChatNookGeometry::ChromeOpacities chromeOpacities() const;
    double backgroundOpacity() const { return chromeOpacities().background; }
    double topBarOpacity() const { return chromeOpacities().topBar; }
    double resizeHandleOpacity() const { return chromeOpacities().resizeHandle; }
    bool restingChromeDimmed() const;
    bool voiceChromeDimmed() const;
    bool hoverActive() const { return m_hoverActive; }
    bool restingActive() const { return m_restingActive; }
    bool transcriptHoverActive() const { return m_transcriptHoverActive; }
    QSizeF chatDragTranslation() const { return m_chatDragTranslation; }
    double nookHeightDragTranslation() const { return m_heightDragTranslation; }
    QSizeF combinedDesktopChatOffset() const;
    QString title() const;
    const QString& arrivalAnnouncement() const { return m_arrivalAnnouncement; }
    // What the title chip's list offers, read as it opens: maps of `id` and `title`, in the
    // composer's order.
    Q_INVOKABLE QVariantList targetChoices() const;
    // A row of the title chip's list.
    Q_INVOKABLE void chooseTarget(const QString& targetID);

    // A drag of the chat (nook background, top bar or composer): its total translation so far,
    // then the final one, which is added to the stored offset.
    Q_INVOKABLE void chatDragChanged(double dx, double dy);
    Q_INVOKABLE void commitDesktopChatDrag(double dx, double dy);
    // Double-click on the top bar or the composer's handle: the chat returns to its corner.
    Q_INVOKABLE void resetDesktopChatOffset();
    // A drag of the nook's top edge (down positive), its end (the height is stored) and the
    // double-click that forgets the stored height.
    Q_INVOKABLE void heightDragChanged(double dy);
    Q_INVOKABLE void heightDragEnded(double dy);
    Q_INVOKABLE void resetNookHeight();
    // The pointer entered or left the nook, or the transcript.
    Q_INVOKABLE void updateDesktopChatHover(bool hovering);
    Q_INVOKABLE void updateDesktopChatTranscriptHover(bool hovering);
    Q_INVOKABLE void resetDesktopChatHover();
    // The stage left the screen: hover ends and the live drags are dropped.
    Q_INVOKABLE void stageDisappeared();
    // The top bar's close: the friend emoji picker and the chat close together.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void shownChanged();
    void stageSizeChanged();
    void composerPositionChanged();
    void frameChanged();
    void chromeChanged();
    void combinedDesktopChatOffsetChanged();
    void titleChanged();
    void arrivalAnnounced();

private:
    bool voiceModeActive() const;
    void refreshFrame();
    void refreshTranscriptInputs();
    // The companion's reply as it streams in, as a bubble; none before its first words.
    std::optional<DesktopChatBubble> streamingReplyBubble() const;
    void refreshMessages();
    void publishChrome(const std::function<void()>& change);
    void setChatDragTranslation(const QSizeF& translation);
    void setHeightDragTranslation(double translation);

    DesktopChatModel& m_chat;
    ClockTimer m_hoverExit;
    std::unique_ptr<DesktopChatTranscriptModel> m_transcript;
    DesktopChatShownTarget& m_shownTarget;
    const DesktopChatRunningTool& m_runningTool;
    bool m_cameraChromeSuppressed = false;
    bool m_voiceInputActive = false;
    bool m_committingDrag = false;
    QSizeF m_stageSize{0, 0};
    QPointF m_composerPosition{0, 0};
    DesktopChatNookGeometry::Frame m_frame;
    QSizeF m_chatDragTranslation{0, 0};
    double m_heightDragTranslation = 0;
    bool m_hoverActive = false;
    bool m_restingActive = false;
    bool m_transcriptHoverActive = false;
    QString m_title;
    DesktopChatArrivals m_arrivals;
    QString m_arrivalAnnouncement;
};

} // namespace plumora
