#pragma once

#include "schema/CreateTableStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The table designer's decisions without its widgets: the field definitions
// in the order added, whether the add/remove button adds or removes, and what
// the name edits and buttons offer. The grid only shows the definitions; the
// statement is composed from them, never read back out of the grid.

namespace TableDesignTexts {
inline const QString AddMode = QStringLiteral("Add Field Definition");
inline const QString RemoveMode = QStringLiteral("Remove Definition");
inline const QString FieldExists = QStringLiteral("Field Name Already exists!");
inline const QString TableListed = QStringLiteral("Table Name Already exists!");
inline const QString NoDefinitions = QStringLiteral("Must enter field definitions before creating a table");
inline const QString TableExists = QStringLiteral("Table name already exists");
inline const QString NoTableName = QStringLiteral("Must enter a Table Name");
}

// What a field name typed offers: the add button, and the line under the grid
// (unset: left as it was).
struct FieldNameCheck {
    bool addEnabled = false;
    std::optional<QString> warning;
    bool operator==(const FieldNameCheck &) const = default;
};

// What a table name typed offers. listed: the name is one of the list's.
struct TableNameCheck {
    bool createEnabled = false;
    std::optional<bool> removeEnabled;
    std::optional<QString> state; // LblConnectionState
    bool operator==(const TableNameCheck &) const = default;
};

// Why "Create Table" sends nothing, with the text of its message; none when it runs.
struct CreateRefusal {
    QString message;
    bool alsoInStateLine = false; // the same text in LblConnectionState
};

class TableDesign {
public:
    enum class Mode { Add, Remove };

    const QList<FieldDefinition> &fields() const { return m_fields; }
    int count() const { return int(m_fields.size()); }
    Mode mode() const { return m_mode; }
    QString caption() const;

    // Nothing defined, adding.
    void clear();
    // A click on a grid row: a definition row offers its removal, the empty
    // last row the next definition. Nothing changes while none is defined.
    void clickRow(int row);
    // Adds the input as a definition, or gives the lines of the message that
    // says why not (and adds nothing).
    QStringList add(const FieldInput &input);
    // Removes the last definition, whichever row was clicked; with none left
    // the next click adds again.
    void removeLast();
    // The five cells of a definition row: name, type, nullability, key mark, precision.
    QStringList cells(int row) const;

    bool hasKeyField() const;
    // Create and view are offered once anything is defined.
    bool statementOffered() const { return !m_fields.isEmpty(); }
    FieldNameCheck checkFieldName(const QString &typed) const;
    TableNameCheck checkTableName(const QString &typed, bool listed) const;

    QString createStatement(const QString &table, const QString &keyName) const;
    // existing: the table names the connection has now.
    std::optional<CreateRefusal> createRefusal(const QString &table, const QStringList &existing) const;

private:
    int indexOfField(const QString &name) const;

    QList<FieldDefinition> m_fields;
    Mode m_mode = Mode::Add;
};
