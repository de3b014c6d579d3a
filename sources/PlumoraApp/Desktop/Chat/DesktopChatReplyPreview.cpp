#include "PlumoraApp/Desktop/Chat/DesktopChatReplyPreview.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraAppSupport/Task.h"

#include <QPointer>
#include <QUuid>

namespace plumora {

DesktopChatReplyPreview::DesktopChatReplyPreview(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

void DesktopChatReplyPreview::show(const QString& text, std::optional<Duration> archiveDelay)
{
    if (text.trimmed().isEmpty())
        return;
    const std::optional<QString>& shown = m_parts.chat.desktopReplyPreviewMessage();
    if (shown && *shown != text) {
        // The earlier reply stays readable in the transcript.
        m_parts.chat.clearDesktopReplyPreview(true);
        m_parts.chat.setDesktopReplyPreviewBubbleID(QUuid::createUuid());
    } else {
        m_parts.chat.setDesktopReplyPreviewArchiveTask({});
    }
    setMessage(text);
    if (archiveDelay)
        scheduleArchive(*archiveDelay, true);
}

void DesktopChatReplyPreview::scheduleArchive(Duration after, bool archivingToTranscript)
{
    const std::uint64_t generation = m_generation;
    const std::optional<QString> text = m_parts.chat.desktopReplyPreviewMessage();
    QPointer<DesktopChatReplyPreview> self(this);
    m_parts.chat.setDesktopReplyPreviewArchiveTask(startTask(
        m_parts.clock, this, QStringLiteral("reply preview archive"),
        [self, generation, text, after, archivingToTranscript](TaskContext context) -> QCoro::Task<> {
            co_await context.sleep(after);
            if (!self || self->m_generation != generation ||
                self->m_parts.chat.desktopReplyPreviewMessage() != text)
                co_return;
            DesktopChatModel& chat = self->m_parts.chat;
            // Clearing cancels the archive task, which is this one: nothing may follow.
            chat.setDesktopReplyPreviewArchiveTask({});
            chat.clearDesktopReplyPreview(archivingToTranscript);
            ++self->m_generation;
        }));
}

void DesktopChatReplyPreview::setMessage(const std::optional<QString>& message)
{
    m_parts.chat.setDesktopReplyPreviewMessage(message);
    ++m_generation;
}

} // namespace plumora
