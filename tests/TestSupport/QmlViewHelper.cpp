#include "TestSupport/QmlViewHelper.h"

#include "TestSupport/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace plumora::testing {

namespace {

QString describe(const QList<QQmlError>& errors)
{
    QStringList lines;
    for (const QQmlError& error : errors)
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}

void collectNamed(QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found, bool firstOnly)
{
    if (!item || (firstOnly && !found.isEmpty()))
        return;
    if (item->objectName() == objectName)
        found << item;
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collectNamed(child, objectName, found, firstOnly);
}

} // namespace

QmlViewHelper::QmlViewHelper() : m_engine(std::make_unique<QQmlEngine>())
{
    // The build folder's module copies, also for a test program started by hand.
    m_engine->addImportPath(buildPath());
    m_engine->addImportPath(buildPath(QStringLiteral("qml")));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(),
                     [this](const QList<QQmlError>& errors) {
                         for (const QQmlError& error : errors)
                             m_warnings << error.toString();
                     });
}

QmlViewHelper::~QmlViewHelper()
{
    clear();
}

void QmlViewHelper::clear()
{
    delete m_root.data();
    m_ownWindow.reset();
    m_window.clear();
    m_warnings.clear();
    // Delegates a Repeater or Loader dropped are deleted later; their bindings still point at the
    // test's models, so they must go now, while those live, and not in the next test's loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

::testing::AssertionResult QmlViewHelper::load(const QUrl& url, const QVariantMap& initialProperties,
                                               QSize size)
{
    clear();
    QQmlComponent component(m_engine.get(), url, QQmlComponent::PreferSynchronous);
    return create(component, url.toString(), initialProperties, size);
}

::testing::AssertionResult QmlViewHelper::loadFromModule(const QString& uri, const QString& typeName,
                                                         const QVariantMap& initialProperties, QSize size)
{
    clear();
    QQmlComponent component(m_engine.get());
    component.setData(QStringLiteral("import %1\n%2 {}\n").arg(uri, typeName).toUtf8(), QUrl());
    return create(component, uri + QLatin1Char(' ') + typeName, initialProperties, size);
}

::testing::AssertionResult QmlViewHelper::create(QQmlComponent& component, const QString& what,
                                                 const QVariantMap& initialProperties, QSize size)
{
    if (component.isLoading())
        waitUntil([&] { return !component.isLoading(); });
    if (!component.isReady()) {
        return ::testing::AssertionFailure() << "Could not load " << what.toStdString() << ":\n"
                                             << describe(component.errors()).toStdString();
    }
    std::unique_ptr<QObject> root(component.createWithInitialProperties(initialProperties));
    // Initial properties the type does not have are errors too, even when an object came out.
    if (!root || component.isError()) {
        return ::testing::AssertionFailure() << "Could not create " << what.toStdString() << ":\n"
                                             << describe(component.errors()).toStdString();
    }

    if (auto* window = qobject_cast<QQuickWindow*>(root.get())) {
        m_window = window;
        if (size.isEmpty())
            size = window->size();
    } else if (auto* item = qobject_cast<QQuickItem*>(root.get())) {
        m_ownWindow = std::make_unique<QQuickWindow>();
        m_engine->setIncubationController(m_ownWindow->incubationController());
        item->setParentItem(m_ownWindow->contentItem());
        if (size.isEmpty())
            size = item->size().toSize();
        item->setSize(size);
        m_window = m_ownWindow.get();
    } else {
        return ::testing::AssertionFailure()
               << what.toStdString() << " is a " << root->metaObject()->className()
               << ", not an item or a window";
    }
    m_root = root.release();

    m_window->resize(size);
    m_window->show();
    if (!waitUntil([this] { return m_window && m_window->isExposed(); }))
        return ::testing::AssertionFailure()
               << "The window for " << what.toStdString() << " was never exposed";
    return ::testing::AssertionSuccess();
}

QQuickWindow* QmlViewHelper::window() const
{
    return m_window.data();
}

QQuickItem* QmlViewHelper::rootItem() const
{
    if (auto* item = qobject_cast<QQuickItem*>(m_root.data()))
        return item;
    return m_window ? m_window->contentItem() : nullptr;
}

QQuickItem* QmlViewHelper::findItemNamed(const QString& objectName) const
{
    if (!m_window)
        return nullptr;
    QList<QQuickItem*> found;
    collectNamed(m_window->contentItem(), objectName, found, true);
    return found.value(0);
}

QList<QQuickItem*> QmlViewHelper::findItems(const QString& objectName) const
{
    QList<QQuickItem*> found;
    if (m_window)
        collectNamed(m_window->contentItem(), objectName, found, false);
    return found;
}

QVariant QmlViewHelper::property(const QString& objectName, const char* name) const
{
    QObject* object = objectName.isEmpty() ? m_root.data() : findItemNamed(objectName);
    if (!object) {
        ADD_FAILURE() << "No item named \"" << objectName.toStdString() << "\" in the view";
        return {};
    }
    if (object->metaObject()->indexOfProperty(name) < 0 && !object->dynamicPropertyNames().contains(name)) {
        ADD_FAILURE() << object->metaObject()->className() << " \"" << objectName.toStdString()
                      << "\" has no property " << name;
        return {};
    }
    return object->property(name);
}

bool QmlViewHelper::click(const QString& objectName)
{
    QQuickItem* item = findItemNamed(objectName);
    if (!item || !item->isVisible()) {
        ADD_FAILURE() << "Cannot click \"" << objectName.toStdString()
                      << "\": " << (item ? "it is hidden" : "there is no such item");
        return false;
    }
    clickItem(*item);
    return true;
}

void QmlViewHelper::clickItem(const QQuickItem& item, std::optional<QPointF> local, Qt::MouseButton button)
{
    settle();
    const QPointF at = local.value_or(QPointF(item.width() / 2, item.height() / 2));
    QTest::mouseClick(m_window.data(), button, Qt::NoModifier, item.mapToScene(at).toPoint());
}

void QmlViewHelper::settle() const
{
    if (m_window && !QQuickTest::qWaitForPolish(m_window.data()))
        ADD_FAILURE() << "The window was still laying out after the wait";
}

bool QmlViewHelper::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const
{
    return waitUntil(condition, timeout);
}

QImage QmlViewHelper::grab() const
{
    if (!m_window) {
        ADD_FAILURE() << "Nothing is loaded to grab";
        return {};
    }
    return m_window->grabWindow();
}

QColor QmlViewHelper::pixel(QPoint point) const
{
    return pixelAt(grab(), point);
}

QColor QmlViewHelper::pixelAt(const QImage& image, QPoint logicalPoint)
{
    const QPoint device = (QPointF(logicalPoint) * image.devicePixelRatio()).toPoint();
    if (!image.rect().contains(device)) {
        ADD_FAILURE() << "Point (" << logicalPoint.x() << ", " << logicalPoint.y() << ") is outside the "
                      << image.width() << "x" << image.height() << " image";
        return {};
    }
    return image.pixelColor(device);
}

} // namespace plumora::testing
