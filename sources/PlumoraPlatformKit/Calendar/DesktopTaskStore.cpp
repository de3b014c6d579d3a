#include "PlumoraPlatformKit/Calendar/DesktopTaskStore.h"

#include "PlumoraPlatformKit/Calendar/EdsVisit.h"
#include "PlumoraPlatformKit/Calendar/ICalTaskWriting.h"
#include "PlumoraPlatformKit/Logging.h"

#include <qcoro/qcorofuture.h>

namespace plumora {

namespace {

const QString unreachable = QStringLiteral("I can't reach your task list on this computer.");

std::optional<QString> addTask(EdsSession& session, const TaskEntry& entry)
{
    ESourceRegistry* registry = session.registry(nullptr);
    if (!registry)
        return unreachable;
    ESource* list = e_source_registry_ref_default_task_list(registry);
    if (!list)
        return QStringLiteral("There is no task list on this computer.");
    ECalClient* client = EdsSession::connect(list, E_CAL_CLIENT_SOURCE_TYPE_TASKS, nullptr);
    g_object_unref(list);
    if (!client)
        return unreachable;
    ICalComponent* todo = ICalTaskWriting::todo(entry, QDateTime::currentDateTimeUtc());
    GError* error = nullptr;
    gchar* uid = nullptr;
    const bool added =
        e_cal_client_create_object_sync(client, todo, E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &error);
    g_object_unref(todo);
    g_object_unref(client);
    g_free(uid);
    if (added)
        return std::nullopt;
    const QString why =
        error ? QString::fromUtf8(error->message) : QStringLiteral("the task list refused it");
    g_clear_error(&error);
    qCWarning(lcPlatform) << "The task list did not take the task:" << why;
    return why;
}

} // namespace

DesktopTaskStore::DesktopTaskStore(std::chrono::milliseconds timeout, QObject* parent)
    : TaskStore(parent), m_timeout(timeout)
{
}

QCoro::Task<std::optional<QString>> DesktopTaskStore::add(TaskEntry entry)
{
    using Answer = std::optional<QString>;
    QFuture<Answer> answer = visitEds<Answer>(
        this, m_timeout, [entry](EdsSession& session) { return addTask(session, entry); },
        Answer(unreachable), [] { qCWarning(lcPlatform) << "The task list did not answer in time"; });
    co_return co_await answer;
}

} // namespace plumora
