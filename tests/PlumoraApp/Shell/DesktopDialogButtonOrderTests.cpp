#include "PlumoraApp/Shell/DesktopDialogButtonOrder.h"

#include <QApplication>
#include <QLayout>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {
namespace {

struct DialogLayoutRow
{
    const char* name;
    QDialogButtonBox::ButtonLayout layout;
};

class DialogButtonOrderAgreesWithQtsBox : public ::testing::TestWithParam<DialogLayoutRow>
{
};

// A button box laid out by Qt itself in `layout`: whether its accepting button stands left of
// its refusing one.
bool qtBoxPutsAcceptFirst(QDialogButtonBox::ButtonLayout layout)
{
    // The style decides a box's layout; one that names `layout` stands in for the desktop's.
    class LayoutStyle : public QProxyStyle
    {
    public:
        explicit LayoutStyle(QDialogButtonBox::ButtonLayout layout)
            : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_layout(layout)
        {
        }
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returned) const override
        {
            if (hint == SH_DialogButtonLayout)
                return m_layout;
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }

    private:
        QDialogButtonBox::ButtonLayout m_layout;
    };
    LayoutStyle style(layout);
    QDialogButtonBox box;
    QPushButton* allow = box.addButton(QStringLiteral("Allow"), QDialogButtonBox::AcceptRole);
    QPushButton* deny = box.addButton(QStringLiteral("Don't Allow"), QDialogButtonBox::RejectRole);
    box.setStyle(&style);
    box.resize(400, 60);
    box.layout()->activate();
    return allow->geometry().x() < deny->geometry().x();
}

TEST_P(DialogButtonOrderAgreesWithQtsBox, AllowStandsWhereQtsOwnBoxPutsIt)
{
    const DialogLayoutRow& row = GetParam();
    EXPECT_EQ(DesktopDialogButtonOrder::acceptComesFirst(row.layout), qtBoxPutsAcceptFirst(row.layout));
}

INSTANTIATE_TEST_SUITE_P(
    EachDesktopsLayout, DialogButtonOrderAgreesWithQtsBox,
    ::testing::Values(DialogLayoutRow{"windows_and_plain_x11", QDialogButtonBox::WinLayout},
                      DialogLayoutRow{"mac", QDialogButtonBox::MacLayout},
                      DialogLayoutRow{"kde", QDialogButtonBox::KdeLayout},
                      DialogLayoutRow{"gnome_mate_xfce", QDialogButtonBox::GnomeLayout},
                      DialogLayoutRow{"android", QDialogButtonBox::AndroidLayout}),
    [](const ::testing::TestParamInfo<DialogLayoutRow>& info) { return std::string(info.param.name); });

TEST(DialogButtonOrder, TheRunningStyleDecides)
{
    const auto layout =
        QDialogButtonBox::ButtonLayout(QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout));
    EXPECT_EQ(DesktopDialogButtonOrder::acceptComesFirst(),
              DesktopDialogButtonOrder::acceptComesFirst(layout));
}

} // namespace
} // namespace plumora::testing
