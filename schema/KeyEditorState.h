#pragma once

#include "session/DataCheck.h"
#include "session/DependencyCheck.h"
#include "session/TSQLTable.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The key editor's decisions without its widgets: which action is chosen,
// what each pick composes, which caption, list rows and statement the screen
// shows, what is enabled, and what a commit runs. The screen maps its controls
// into the calls below and the answers back onto its controls.

// The actions in the order the drop-down lists them.
enum class KeyAction { None, PrimaryKey, UniqueIndex, Nullable, Precision };

// "Set Primary Key", "Set Unique Index", "Set Nullable", "Set Precision".
QStringList keyActionCaptions();
// The action at a position of the drop-down; None for no item.
KeyAction keyActionAt(int position);

// What the line under the statement is to say.
struct KeyNote {
    enum class Kind { Keep, Clear, Say, Check, Dependents };
    Kind kind = Kind::Keep;
    QString text;               // Say
    DataCheck check;            // Check: what the data will make the server say
    DependencyCheck dependents; // Dependents: what stands on a drop

    bool operator==(const KeyNote &) const = default;
};

// What one step changes on the screen. A member left unset leaves its control
// as it was; a list of rows replaces the list's rows.
struct KeyEditorView {
    std::optional<QString> statement;     // MmoSql
    std::optional<bool> commitEnabled;    // CmdCommit
    KeyNote note;                         // LblSqlNote
    std::optional<QString> instructions;  // LblChosenAction
    std::optional<QString> currentIndex;  // LblCurrentIndex
    std::optional<QStringList> tableInfo; // LstTblInfo's rows
    std::optional<bool> tableInfoEnabled;
    std::optional<bool> tableInfoMultiSelect;
    std::optional<bool> fieldsEnabled;     // LstFldNames
    std::optional<bool> fieldsMultiSelect;
    std::optional<bool> nameShown;         // TxtIndexName
    std::optional<bool> nameLabelShown;    // LblIndexName
    // The name edit is emptied without composing anything.
    bool nameClearedQuietly = false;
    // Set Precision: the size the name edit is to show, composing for it.
    std::optional<QString> sizeText;
};

namespace KeyEditorTexts {
inline const QString NoTables = QStringLiteral("Current connection has no tables to alter");
inline const QString NoIndexes = QStringLiteral("This table has no unique indexes or primary key");
inline const QString IndexNameCaption = QStringLiteral("Enter Index name (Optional)");
inline const QString NoKeyFields = QStringLiteral("No field is picked for the key: pick its fields in Field Names");
}

class KeyEditorState {
public:
    // A table picked, with its catalogue. The action and every field picked
    // for a key are forgotten: they belonged to another table.
    void pickTable(const QString &table, std::vector<FieldDef> fields, std::vector<IndexDef> indexes);
    // The catalogue read again after a column change; the picks stay.
    void refreshTable(std::vector<FieldDef> fields, std::vector<IndexDef> indexes);
    // The table definition's rows right after a pick: one per index definition.
    QStringList indexRows() const;

    KeyAction action() const { return m_action; }
    bool columnAction() const { return m_action == KeyAction::Nullable || m_action == KeyAction::Precision; }
    const QString &table() const { return m_table; }

    // An action chosen (None: the drop-down emptied).
    KeyEditorView chooseAction(KeyAction action);
    // A click in the field list, in a key action or before any action:
    // selected are the selected fields in list order, name the name edit's text.
    KeyEditorView pickKeyFields(const QStringList &selected, const QString &name);
    // A click in the field list in a column action, on the field of that name.
    KeyEditorView pickColumn(const QString &field);
    // The name edit settled on name (in Set Precision: the size).
    KeyEditorView typeName(const QString &name);
    // A row of the table definition clicked in a key action: its index is dropped.
    KeyEditorView pickIndexRow(int row);
    // After a column change has committed: the required-properties rows.
    KeyEditorView requiredProperties() const;

    // What "Commit Changes" runs: in a key action the memo, trimmed and
    // upper-cased outside quotes; in a column action the statement composed
    // for the column, whatever the memo holds. Empty: nothing to run.
    QString commitStatement(const QString &memo) const;

private:
    const FieldDef *field(const QString &name) const;
    KeyEditorView dropIndex(int position) const;
    KeyNote keyCheck() const;
    QStringList indexDefinitionRows() const;

    QString m_table;
    std::vector<FieldDef> m_fields;
    std::vector<IndexDef> m_indexes;
    KeyAction m_action = KeyAction::None;
    // The fields picked last for a key in this action on this table; a name
    // typed afterwards keeps using them.
    QStringList m_keyFields;
    // The column picked last for a size change.
    QString m_precisionField;
    // The statement a commit runs in the column actions; the memo only shows it.
    QString m_columnStatement;
};
