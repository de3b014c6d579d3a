#include "PlumoraPlatformKit/AtSpi/SimAccessibilityTree.h"
#include "PlumoraPlatformKit/ElementScanner/FocusedWindowElementScanner.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using FocusedWindowElementScanner::perchableElements;

constexpr std::int32_t pid = 321;

class ElementScanner : public ::testing::Test
{
protected:
    ElementScanner()
    {
        window = tree.addApplication(pid, QStringLiteral("Editor"))
                     ->add(SimAccessibleElement::make(AccessibleRole::window, QStringLiteral("Doc")));
        window->setState(AccessibleState::active);
    }
    std::shared_ptr<SimAccessibleElement> button(QRectF rect,
                                                 std::optional<QString> name = QStringLiteral("OK"))
    {
        auto element = window->add(SimAccessibleElement::make(AccessibleRole::button, std::move(name)));
        element->setExtents(rect);
        return element;
    }

    SimAccessibilityTree tree;
    std::shared_ptr<SimAccessibleElement> window;
};

TEST_F(ElementScanner, ButtonsOfAPlausibleSizeAreAnswered)
{
    for (const QRectF rect : {QRectF(100, 50, 22, 14), QRectF(0, 0, 360, 200)})
        button(rect);
    for (const QRectF rect : {QRectF(0, 0, 21, 20), QRectF(0, 0, 361, 20), QRectF(0, 0, 40, 13),
                              QRectF(0, 0, 40, 201), QRectF(0, 0, 0, 0)})
        button(rect);
    window->add(SimAccessibleElement::make(AccessibleRole::other, QStringLiteral("check box")))
        ->setExtents(QRectF(0, 0, 40, 20));
    const auto elements = perchableElements(tree, pid);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0], (PerchableElement{PerchableElement::Kind::button, QStringLiteral("push button"),
                                             QStringLiteral("OK"), QRectF(100, 50, 22, 14)}));
    EXPECT_EQ(elements[1].rect, QRectF(0, 0, 360, 200));
}

TEST_F(ElementScanner, AnEmptyTitleStaysEmptyAndAMissingOneTakesTheDescription)
{
    button(QRectF(0, 0, 40, 20), QString());
    button(QRectF(0, 0, 40, 20), std::nullopt)->setDescription(QStringLiteral("Close"));
    const auto elements = perchableElements(tree, pid);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].title, "");
    EXPECT_EQ(elements[1].title, "Close");
}

TEST_F(ElementScanner, TheFocusedTextFieldComesFirstWhenItsSizeFits)
{
    button(QRectF(0, 0, 40, 20));
    auto area = window->add(SimAccessibleElement::make(AccessibleRole::other))
                    ->add(SimAccessibleElement::make(AccessibleRole::textArea, QStringLiteral("Body")));
    area->setExtents(QRectF(10, 10, 600, 300)).setState(AccessibleState::focused);
    auto elements = perchableElements(tree, pid);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].kind, PerchableElement::Kind::textField);
    EXPECT_EQ(elements[0].title, "Body");
    for (const QRectF rect : {QRectF(0, 0, 79, 20), QRectF(0, 0, 200, 401)}) {
        area->setExtents(rect);
        elements = perchableElements(tree, pid);
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].kind, PerchableElement::Kind::button);
    }
}

TEST_F(ElementScanner, NothingWithoutAccessibilityOrAFocusedWindow)
{
    button(QRectF(0, 0, 40, 20));
    tree.setEnabled(false);
    EXPECT_TRUE(perchableElements(tree, pid).empty());
    tree.setEnabled(true);
    window->setState(AccessibleState::active, false);
    EXPECT_TRUE(perchableElements(tree, pid).empty());
    EXPECT_TRUE(perchableElements(tree, pid + 1).empty());
}

TEST_F(ElementScanner, VisitsAt700ElementsTheWindowIncluded)
{
    for (int index = 0; index < 800; ++index)
        button(QRectF(0, 0, 40, 20), QString::number(index));
    const auto elements = perchableElements(tree, pid);
    ASSERT_EQ(elements.size(), 699u);
    EXPECT_EQ(elements.back().title, "698");
}

} // namespace
} // namespace plumora
