#pragma once

#include "TestSupport/EventLoopWait.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace plumora::testing {

// Loads one QML component into an offscreen window (the test main selects the offscreen
// platform and the software renderer) and gives tests typed access to what it shows.
//
//     QmlViewHelper view;
//     ASSERT_TRUE(view.load(fixtureUrl("qml/Badge.qml"), {{"title", "Hi"}}, {200, 100}));
//     EXPECT_EQ(view.property("title", "text"), QVariant("Hi"));
//     EXPECT_TRUE(view.findItem<QQuickItem>("closeButton")->isVisible());
//     EXPECT_EQ(view.pixel({10, 10}), QColor("#ff0000"));
class QmlViewHelper
{
public:
    QmlViewHelper();
    ~QmlViewHelper();
    QmlViewHelper(const QmlViewHelper&) = delete;
    QmlViewHelper& operator=(const QmlViewHelper&) = delete;

    // The engine the component is created in: add import paths or context objects before
    // loading. PLUMORA_BUILD_DIR (set by CTest) and its qml/ folder are import paths already.
    QQmlEngine& engine() { return *m_engine; }

    // Loads a .qml file or qrc URL and shows it at `size` (an empty size keeps the root's own
    // size). A component whose root is a Window is shown as that window; any other root item
    // goes into a window of our own.
    // A failure carries the QML errors in its message, so ASSERT_TRUE(view.load(...))
    // reports them.
    [[nodiscard]] ::testing::AssertionResult load(const QUrl& url, const QVariantMap& initialProperties = {},
                                                  QSize size = {400, 300});
    // Loads type `typeName` of the QML module `uri`, as `import uri; typeName {}` would.
    [[nodiscard]] ::testing::AssertionResult loadFromModule(const QString& uri, const QString& typeName,
                                                            const QVariantMap& initialProperties = {},
                                                            QSize size = {400, 300});

    QQuickWindow* window() const;
    // The component's root object (the window itself when the root is a Window).
    QObject* rootObject() const { return m_root; }
    QQuickItem* rootItem() const;

    // The first item named `objectName` in the visual item tree (depth first), or null
    // when there is none or it is not a T.
    template <typename T = QQuickItem> T* findItem(const QString& objectName) const
    {
        return qobject_cast<T*>(findItemNamed(objectName));
    }
    // Every item with that name, in tree order (delegates of a repeater share one).
    QList<QQuickItem*> findItems(const QString& objectName) const;

    // A property of the named item (of the root object when objectName is empty). A missing
    // item or property fails the test and returns an invalid QVariant.
    QVariant property(const QString& objectName, const char* name) const;

    // Clicks the middle of the named item with the left button, as a user would: whatever
    // lies on top at that point gets the click. Fails the test when the item is missing or
    // hidden.
    bool click(const QString& objectName);
    // Clicks `item` at `local` (its middle when omitted) once the window is laid out, so the
    // click lands where the item is drawn rather than where a positioner has yet to move it.
    void clickItem(const QQuickItem& item, std::optional<QPointF> local = std::nullopt,
                   Qt::MouseButton button = Qt::LeftButton);
    // Runs the event loop until no item waits to be laid out (positioners, layouts, anchors
    // settle at polish, which a person's click always comes after).
    void settle() const;

    // Runs the event loop until `condition` holds; false after the timeout.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = defaultWaitTimeout) const;

    // The window as rendered now, at device pixels.
    QImage grab() const;
    // The colour of a rendered point given in the window's logical coordinates.
    QColor pixel(QPoint point) const;
    static QColor pixelAt(const QImage& image, QPoint logicalPoint);

    // Warnings the engine reported since the last load (binding errors, type errors).
    const QStringList& warnings() const { return m_warnings; }

private:
    ::testing::AssertionResult create(QQmlComponent& component, const QString& what,
                                      const QVariantMap& initialProperties, QSize size);
    void clear();
    QQuickItem* findItemNamed(const QString& objectName) const;

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_ownWindow;
    QPointer<QObject> m_root;
    QPointer<QQuickWindow> m_window;
    QStringList m_warnings;
};

} // namespace plumora::testing
