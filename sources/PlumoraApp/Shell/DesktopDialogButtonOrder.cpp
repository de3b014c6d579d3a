#include "PlumoraApp/Shell/DesktopDialogButtonOrder.h"

#include <QApplication>
#include <QStyle>

namespace plumora::DesktopDialogButtonOrder {

bool acceptComesFirst(QDialogButtonBox::ButtonLayout layout)
{
    switch (layout) {
    case QDialogButtonBox::WinLayout:
    case QDialogButtonBox::KdeLayout:
        return true;
    case QDialogButtonBox::MacLayout:
    case QDialogButtonBox::GnomeLayout:
    case QDialogButtonBox::AndroidLayout:
        return false;
    }
    return true;
}

bool acceptComesFirst()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const int hint = QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout);
    return acceptComesFirst(QDialogButtonBox::ButtonLayout(hint));
}

} // namespace plumora::DesktopDialogButtonOrder
