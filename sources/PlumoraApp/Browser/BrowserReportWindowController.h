#pragma once

#include "PlumoraApp/Browser/BrowserRecords.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

class QQmlEngine;

namespace plumora {

class BrowserReportModel;

// The report window: one floating window at a time, a new one for every report shown.
class BrowserReportWindowController : public QObject
{
    Q_OBJECT

public:
    static constexpr QSize size{520, 640};

    explicit BrowserReportWindowController(QObject* parent = nullptr);
    ~BrowserReportWindowController() override;

    // Closes the window showing, if any, and opens a new one for `report`, centred.
    void show(const BrowserRunReport& report);
    QQuickWindow* window() const { return m_window; }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};

} // namespace plumora
