// An application on an accessibility bus, as the active-frame tests need one: a root named by
// its first argument with frames titled by the rest. It prints its bus name, then takes lines
// on its standard input: "activate N" makes frame N the active one (and says so on the bus),
// "title N text" retitles frame N, "hang" stops answering.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

struct Reference
{
    QString busName;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Reference& reference)
{
    argument.beginStructure();
    argument << reference.busName << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Reference& reference)
{
    argument.beginStructure();
    argument >> reference.busName >> reference.path;
    argument.endStructure();
    return argument;
}

const QString base = QStringLiteral("/org/a11y/atspi/accessible");

class StandInApplication final : public QDBusVirtualObject
{
public:
    StandInApplication(QDBusConnection bus, QString name, QStringList titles)
        : m_bus(std::move(bus)), m_name(std::move(name)), m_titles(std::move(titles))
    {
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString node = message.path().mid(base.size() + 1);
        const int frame = node.startsWith(QStringLiteral("frame")) ? node.mid(5).toInt() : -1;
        QDBusMessage reply;
        if (message.member() == QStringLiteral("GetChildren") && node == QStringLiteral("root")) {
            QList<Reference> children;
            for (int index = 0; index < m_titles.size(); ++index)
                children.append({m_bus.baseService(), QDBusObjectPath(framePath(index))});
            reply = message.createReply(QVariant::fromValue(children));
        } else if (message.member() == QStringLiteral("GetState") && frame >= 0) {
            // ACTIVE is bit 1; every frame is showing (bit 25).
            const uint showing = 1u << 25;
            reply = message.createReply(
                QVariant::fromValue(QList<uint>{frame == m_active ? showing | (1u << 1) : showing, 0}));
        } else if (message.member() == QStringLiteral("Get")) {
            const QString text = node == QStringLiteral("root") ? m_name : m_titles.value(frame);
            reply = message.createReply(QVariant::fromValue(QDBusVariant(text)));
        } else {
            return false;
        }
        connection.send(reply);
        return true;
    }

    void command(const QString& line)
    {
        const QStringList words = line.split(u' ');
        if (words.value(0) == QStringLiteral("activate")) {
            m_active = words.value(1).toInt();
            if (m_active < 0)
                return; // no frame of this application is active
            QDBusMessage activated =
                QDBusMessage::createSignal(framePath(m_active), QStringLiteral("org.a11y.atspi.Event.Window"),
                                           QStringLiteral("Activate"));
            activated << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(0));
            m_bus.send(activated);
        } else if (words.value(0) == QStringLiteral("title")) {
            m_titles[words.value(1).toInt()] = words.mid(2).join(u' ');
        } else if (words.value(0) == QStringLiteral("hang")) {
            ::sleep(3600);
        }
    }

private:
    static QString framePath(int index) { return base + QStringLiteral("/frame%1").arg(index); }

    QDBusConnection m_bus;
    QString m_name;
    QStringList m_titles;
    int m_active = -1;
};

} // namespace

Q_DECLARE_METATYPE(Reference)

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    qDBusRegisterMetaType<Reference>();
    qDBusRegisterMetaType<QList<Reference>>();
    QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 2) {
        std::cerr << "usage: application-name frame-title...\n";
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::cerr << "no bus\n";
        return 1;
    }
    const QString name = arguments.takeFirst();
    StandInApplication standIn(bus, name, arguments);
    bus.registerVirtualObject(base, &standIn, QDBusConnection::SubPath);
    std::cout << bus.baseService().toStdString() << std::endl;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            application.quit();
            return;
        }
        standIn.command(QString::fromStdString(line));
        std::cout << "ok" << std::endl;
    });
    return application.exec();
}
