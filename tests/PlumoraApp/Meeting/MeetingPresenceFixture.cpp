#include "MeetingPresenceFixture.h"

#include <QTimeZone>

namespace plumora::testing {

MeetingLogCapture* MeetingLogCapture::s_current = nullptr;

MeetingLogCapture::MeetingLogCapture()
{
    s_current = this;
    m_previous = qInstallMessageHandler(&MeetingLogCapture::handler);
}

MeetingLogCapture::~MeetingLogCapture()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
}

bool MeetingLogCapture::anyStartsWith(const QString& start) const
{
    for (const QString& line : m_lines)
        if (line.startsWith(start))
            return true;
    return false;
}

void MeetingLogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!s_current)
        return;
    if (context.category && qstrcmp(context.category, "com.plumora.app.meeting") == 0)
        s_current->m_lines << message;
    else if (s_current->m_previous)
        s_current->m_previous(type, context, message);
}

MeetingPresenceFixture::MeetingPresenceFixture()
    : coordinator({.clock = clock,
                   .contextProvider = context,
                   .audioMonitor = monitor,
                   .evidence = evidence,
                   .probe = probe,
                   .applications = applications,
                   .sleep = sleep,
                   .processTermination = termination,
                   .owner = owner})
{
    clock.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()));
}

RunningApplication MeetingPresenceFixture::application(const char* desktopFileId, std::int64_t processID)
{
    RunningApplication running;
    running.desktopFileId = QString::fromLatin1(desktopFileId);
    running.processId = processID;
    return running;
}

WindowListEntry MeetingPresenceFixture::window(const char* title, std::int64_t processID)
{
    WindowListEntry entry;
    entry.windowID = std::uint32_t(processID * 10 + title[0]);
    entry.ownerProcessID = std::int32_t(processID);
    entry.title = QString::fromUtf8(title);
    return entry;
}

void MeetingPresenceFixture::evaluateNow()
{
    applications.setFrontmostApplication(
        application(++m_switches % 2 ? "org.gnome.Nautilus" : "org.gnome.gedit", 9));
}

} // namespace plumora::testing
