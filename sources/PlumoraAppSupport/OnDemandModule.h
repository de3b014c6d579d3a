#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QPluginLoader;

namespace plumora {

// A Qt plugin of the program's own that holds one feature family and the libraries only it
// needs, loaded at the feature's first use and kept for the rest of the run, so that a launch
// maps none of them. A module that is missing, is no library or is another plugin is not
// loaded; error() then says why (and the log). A failed load is not tried again. Used from one
// thread.
class OnDemandModule
{
public:
    // The file at `relativePath` from the folder of the program's executable.
    static QString besideProgram(const char* relativePath);

    // `name` opens the reasons: "The calendar module".
    OnDemandModule(QString path, QString name);
    ~OnDemandModule();

    OnDemandModule(const OnDemandModule&) = delete;
    OnDemandModule& operator=(const OnDemandModule&) = delete;

    const QString& path() const { return m_path; }
    const QString& error() const { return m_error; }

    // The module's instance as `Interface` (declared with Q_DECLARE_INTERFACE), the module
    // loaded on the first call; none when it cannot be loaded or does not implement it.
    template <typename Interface> Interface* load()
    {
        if (!m_tried) {
            QObject* instance = open();
            m_implementation = instance ? qobject_cast<Interface*>(instance) : nullptr;
            if (instance && !m_implementation)
                refuse();
        }
        return static_cast<Interface*>(m_implementation);
    }

private:
    QObject* open();
    void refuse();

    QString m_path;
    QString m_name;
    std::unique_ptr<QPluginLoader> m_loader;
    void* m_implementation = nullptr;
    bool m_tried = false;
    QString m_error;
};

} // namespace plumora
