#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <vector>

namespace plumora::testing {

// The desktop's file manager on the journey's session bus: owns "org.freedesktop.FileManager1"
// and keeps the items each ShowItems call asked it to show, as a file manager would open a
// window on them.
class JourneyFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    JourneyFileManager() = default;
    ~JourneyFileManager() override;

    // Connects to the bus at `address` and takes the name; false when the bus refuses.
    bool start(const QString& address);
    // The file addresses of each ShowItems call so far, oldest first.
    const std::vector<QStringList>& shownItems() const { return m_shownItems; }

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId);
    void ShowFolders(const QStringList& uris, const QString& startupId);

private:
    std::vector<QStringList> m_shownItems;
    QString m_connectionName = QStringLiteral("journey-file-manager");
};

} // namespace plumora::testing
