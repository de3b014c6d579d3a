#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The fixed brand colours and the glass inks, which differ between light and dark appearances.
namespace PlumoraChrome {

QColor brandBlue();
QColor accentA();
QColor accentB();
QColor accentC();
QColor warmTint();
QColor sourceAccentBlue();
QColor sourceAccentBlueDark();
QColor destructiveTint();
QColor activeStatusTint();
QColor streakTint();
QColor tokenTint();
QColor busyTint();
QColor sourceChipFill();
QColor sourceChipBorder();
QColor chatBubbleCompanionTint();
QColor chatBubbleInk();
QColor motivationalNotePaper();
QColor motivationalNotePaperEdge();
QColor motivationalNoteInk();
QColor motivationalNoteInkSoft();

enum class Ink { glassInkPrimary, glassInkSecondary, glassInkTertiary, glassInkDisabled, sourceIconDefault };

// The appearances an ink is drawn in; `other` is one that matches none of the named four.
enum class Appearance { darkAqua, vibrantDark, aqua, vibrantLight, other };

// Dark appearances take the ink's dark value; every other appearance, unmatched ones included,
// its light value.
QColor ink(Ink ink, Appearance appearance);
// The ink for a dark or light colour scheme.
QColor ink(Ink ink, bool dark);

} // namespace PlumoraChrome

// The brand colours and inks for the views: `PlumoraChrome.brandBlue`,
// `PlumoraChrome.glassInkPrimary(theme.dark)`.
class ChromeColours : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraChrome)
    QML_SINGLETON
    Q_PROPERTY(QColor brandBlue READ brandBlue CONSTANT)
    Q_PROPERTY(QColor accentA READ accentA CONSTANT)
    Q_PROPERTY(QColor accentB READ accentB CONSTANT)
    Q_PROPERTY(QColor accentC READ accentC CONSTANT)
    Q_PROPERTY(QColor warmTint READ warmTint CONSTANT)
    Q_PROPERTY(QColor sourceAccentBlueDark READ sourceAccentBlueDark CONSTANT)
    Q_PROPERTY(QColor destructiveTint READ destructiveTint CONSTANT)
    Q_PROPERTY(QColor activeStatusTint READ activeStatusTint CONSTANT)
    Q_PROPERTY(QColor streakTint READ streakTint CONSTANT)
    Q_PROPERTY(QColor tokenTint READ tokenTint CONSTANT)
    Q_PROPERTY(QColor busyTint READ busyTint CONSTANT)
    Q_PROPERTY(QColor sourceChipFill READ sourceChipFill CONSTANT)
    Q_PROPERTY(QColor sourceChipBorder READ sourceChipBorder CONSTANT)
    Q_PROPERTY(QColor chatBubbleCompanionTint READ chatBubbleCompanionTint CONSTANT)
    Q_PROPERTY(QColor chatBubbleInk READ chatBubbleInk CONSTANT)
    Q_PROPERTY(QColor motivationalNotePaper READ motivationalNotePaper CONSTANT)
    Q_PROPERTY(QColor motivationalNotePaperEdge READ motivationalNotePaperEdge CONSTANT)
    Q_PROPERTY(QColor motivationalNoteInk READ motivationalNoteInk CONSTANT)
    Q_PROPERTY(QColor motivationalNoteInkSoft READ motivationalNoteInkSoft CONSTANT)

public:
    using QObject::QObject;

    QColor brandBlue() const { return PlumoraChrome::brandBlue(); }
    QColor accentA() const { return PlumoraChrome::accentA(); }
    QColor accentB() const { return PlumoraChrome::accentB(); }
    QColor accentC() const { return PlumoraChrome::accentC(); }
    QColor warmTint() const { return PlumoraChrome::warmTint(); }
    QColor sourceAccentBlueDark() const { return PlumoraChrome::sourceAccentBlueDark(); }
    QColor destructiveTint() const { return PlumoraChrome::destructiveTint(); }
    QColor activeStatusTint() const { return PlumoraChrome::activeStatusTint(); }
    QColor streakTint() const { return PlumoraChrome::streakTint(); }
    QColor tokenTint() const { return PlumoraChrome::tokenTint(); }
    QColor busyTint() const { return PlumoraChrome::busyTint(); }
    QColor sourceChipFill() const { return PlumoraChrome::sourceChipFill(); }
    QColor sourceChipBorder() const { return PlumoraChrome::sourceChipBorder(); }
    QColor chatBubbleCompanionTint() const { return PlumoraChrome::chatBubbleCompanionTint(); }
    QColor chatBubbleInk() const { return PlumoraChrome::chatBubbleInk(); }
    QColor motivationalNotePaper() const { return PlumoraChrome::motivationalNotePaper(); }
    QColor motivationalNotePaperEdge() const { return PlumoraChrome::motivationalNotePaperEdge(); }
    QColor motivationalNoteInk() const { return PlumoraChrome::motivationalNoteInk(); }
    QColor motivationalNoteInkSoft() const { return PlumoraChrome::motivationalNoteInkSoft(); }

    Q_INVOKABLE QColor glassInkPrimary(bool dark) const;
    Q_INVOKABLE QColor glassInkSecondary(bool dark) const;
    Q_INVOKABLE QColor glassInkTertiary(bool dark) const;
    Q_INVOKABLE QColor glassInkDisabled(bool dark) const;
    Q_INVOKABLE QColor sourceIconDefault(bool dark) const;
};

} // namespace plumora
