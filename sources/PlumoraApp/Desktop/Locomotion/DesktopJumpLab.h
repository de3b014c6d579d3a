#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLabValues.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

namespace plumora {

class CompanionPack;

// The developer's bench for a pack's Dock hop: one set of editable jump values seeded from the
// selected pack's manifest, the edits of every pack visited kept for the life of the process
// (never written to disk), and the edited values as a snippet to paste into the pack's
// "manifest.json". The test jump hands `values` to the hop. Main thread.
class DesktopJumpLab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Manifest id of the pack the lab was last synced to; empty when none.
    Q_PROPERTY(QString seededPackID READ seededPackIDText NOTIFY seededPackIDChanged)
    // The repeating test jump is running.
    Q_PROPERTY(bool isLooping READ isLooping WRITE setLooping NOTIFY isLoopingChanged)

public:
    using Values = DesktopJumpLabValues;

    static constexpr auto noJumpVariantSnippet = "No jump variant in the selected pack.";

    explicit DesktopJumpLab(QObject* parent = nullptr);

    // The values being edited: what the test jump passes to the hop.
    const Values& values() const { return m_values; }
    void setValues(const Values& values);
    // The seeded pack's values as its manifest states them.
    const Values& authored() const { return m_authored; }
    const std::optional<QString>& seededPackID() const { return m_seededPackID; }
    QString seededPackIDText() const { return m_seededPackID.value_or(QString()); }
    bool isLooping() const { return m_isLooping; }
    void setLooping(bool looping);

    // Seeds the lab for `pack` (may be null). Syncing again to the pack already seeded keeps the
    // edits; leaving a pack keeps its values for a later return.
    void syncToPack(const CompanionPack* pack);
    // The edited values in the manifest's layout: the "dockHop" section of the first jump
    // variant, then its two "mixing" entries. Clip names are encoded as JSON strings.
    QString manifestSnippet(const CompanionPack* pack) const;

    // What the pack's manifest says, with the fallbacks for what it leaves out; nothing clamped.
    static Values authoredValues(const CompanionPack* pack);

Q_SIGNALS:
    void valuesChanged();
    void authoredChanged();
    void seededPackIDChanged();
    void isLoopingChanged();

private:
    void setAuthored(const Values& values);

    Values m_values;
    Values m_authored;
    std::optional<QString> m_seededPackID;
    std::map<QString, Values> m_editedByPackID;
    bool m_isLooping = false;
};

} // namespace plumora
