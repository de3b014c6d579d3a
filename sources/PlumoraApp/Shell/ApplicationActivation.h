#pragma once

#include <QObject>

namespace plumora {

// Whether one of the application's windows has the keyboard focus: the menu panel closes when
// the user turns to another program.
class ApplicationActivation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ApplicationActivation() override = default;

    virtual bool isActive() const = 0;

Q_SIGNALS:
    void activeChanged(bool active);
};

// The application state Qt derives from the focus window.
class QtApplicationActivation final : public ApplicationActivation
{
    Q_OBJECT

public:
    explicit QtApplicationActivation(QObject* parent = nullptr);

    bool isActive() const override;
};

} // namespace plumora
