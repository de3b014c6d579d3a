#pragma once

#include "PlumoraAppSupport/Clock.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class DesktopChatModel;

// The reply preview over the figure: the line the companion says now, archived into the
// transcript when another replaces it or after a delay. Every change of the line takes a new
// generation, so an archive scheduled for an earlier line does nothing. Main thread.
class DesktopChatReplyPreview : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        DesktopChatModel& chat;
    };

    explicit DesktopChatReplyPreview(Parts parts, QObject* parent = nullptr);

    // A different text first archives the shown one into the transcript; with a delay the new
    // one is archived after it unless it changed meanwhile.
    void show(const QString& text, std::optional<Duration> archiveDelay);
    // After `after`, the line shown now leaves the preview, into the transcript when
    // `archivingToTranscript`; a change of the line meanwhile cancels it.
    void scheduleArchive(Duration after, bool archivingToTranscript);
    // Replaces the line without archiving the one shown (none: clears it).
    void setMessage(const std::optional<QString>& message);
    std::uint64_t generation() const { return m_generation; }

private:
    Parts m_parts;
    std::uint64_t m_generation = 0;
};

} // namespace plumora
