#include "PlumoraApp/Browser/BrowserReportWindowController.h"

#include "PlumoraApp/Browser/BrowserLogging.h"
#include "PlumoraApp/Browser/BrowserReportModel.h"
#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

namespace plumora {

namespace {
const QUrl reportView(QStringLiteral("qrc:/qt/qml/Plumora/Browser/BrowserReportWindow.qml"));
} // namespace

BrowserReportWindowController::BrowserReportWindowController(QObject* parent) : QObject(parent) {}

BrowserReportWindowController::~BrowserReportWindowController()
{
    delete m_window.data();
}

void BrowserReportWindowController::show(const BrowserRunReport& report)
{
    if (m_window) {
        m_window->close();
        m_window->deleteLater();
        m_window.clear();
    }
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    // The date in the user's locale: an abbreviated date and a short time.
    auto* model = new BrowserReportModel(report, ReminderTimeFormatter::system().format(report.finishedAt));
    QQmlComponent component(m_engine.get(), reportView);
    QObject* made =
        component.createWithInitialProperties({{QStringLiteral("report"), QVariant::fromValue(model)}});
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (!window) {
        qCWarning(lcBrowser) << "the report window could not be made:" << component.errorString();
        delete made;
        delete model;
        return;
    }
    model->setParent(window);
    window->setFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    QRect frame(QPoint(0, 0), size);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    window->setGeometry(frame);
    // Closed by the person, it goes; the next report makes a new one.
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    m_window = window;
    window->show();
    window->requestActivate();
}

} // namespace plumora
