/*
 * Holds the key editor's state for one table and answers each screen event with a KeyEditorView
 * that names only the controls to change. pickTable loads the table's fields and index definitions
 * and resets the picks. chooseAction then sets the mode, and the later picks (pickKeyFields,
 * pickColumn, typeName, pickIndexRow) compose a statement from the action, the remembered key
 * fields or column, and the catalogue. Key actions compose ADD PRIMARY KEY or UNIQUE, or a drop
 * when an existing definition is named or clicked; column actions compose a nullability or size
 * change kept in m_columnStatement. commitStatement chooses between that statement and the memo.
 */
#include "schema/KeyEditorState.h"

#include "kit/LineBreak.h"
#include "kit/NameLookup.h"
#include "schema/ColumnAlteration.h"
#include "schema/KeyStatements.h"

namespace {

const QString SetPrimaryKey = QStringLiteral("Set Primary Key");
const QString SetUniqueIndex = QStringLiteral("Set Unique Index");
const QString SetNullable = QStringLiteral("Set Nullable");
const QString SetPrecision = QStringLiteral("Set Precision");

// Joins the instruction lines with LineBreak.
QString lines(const QStringList &entries)
{
    return entries.join(LineBreak);
}

const QString PrimaryKeyInstructions = lines({
    QStringLiteral("You have chosen to Set Primary Key"),
    QStringLiteral("Select items in the field list that correspond"),
    QStringLiteral("to feilds that you want to set as the Primary Key"),
    QStringLiteral("and then click \"Commit Changes\""),
    QStringLiteral("Note: Deselecting all fields will remove Primary Key"),
    QStringLiteral("Current Primary key fields are listed below"),
    QStringLiteral("table names"),
});

const QString UniqueInstructions = lines({
    QStringLiteral("You have chosen to Set Unique Index"),
    QStringLiteral("Select items in the field list that correspond"),
    QStringLiteral("to feilds that you want to set as the Unique Index"),
    QStringLiteral("and then click \"Commit Changes\""),
    QStringLiteral("Note: Deselecting all fields will remove Unique Index"),
    QStringLiteral("Current Unique field Indexes are listed below"),
    QStringLiteral("table names"),
});

const QString NullableInstructions = lines({
    QStringLiteral("You have chosen to Set required properties"),
    QStringLiteral("Select item/s in the 'Field Names' list box below that correspond"),
    QStringLiteral("to feild/s that you want to set as required"),
    QStringLiteral("and then click \"Commit Changes\""),
});

const QString PrecisionInstructions = lines({
    QStringLiteral("You have chosen to Set Precision"),
    QStringLiteral("Select item in the field list that correspond"),
    QStringLiteral("to feild that you want to Set Precision for,"),
    QStringLiteral("and then click \"Commit Changes\""),
    QStringLiteral("Note: Deselecting all fields will not change table"),
    QStringLiteral("Selectig field will display its' current precision"),
});

// Note kinds for the statement line: Say shows text, Clear empties it, and Check carries what the
// data will be checked for.
KeyNote say(const QString &text)
{
    KeyNote note;
    note.kind = KeyNote::Kind::Say;
    note.text = text;
    return note;
}

KeyNote cleared()
{
    KeyNote note;
    note.kind = KeyNote::Kind::Clear;
    return note;
}

KeyNote dataCheck(DataCheck::Kind kind, const QString &table, const QStringList &fields)
{
    KeyNote note;
    note.kind = KeyNote::Kind::Check;
    note.check.kind = kind;
    note.check.table = table;
    note.check.fields = fields;
    return note;
}

}

// Same order as the positions in keyActionAt, so a drop-down index maps straight to its action.
QStringList keyActionCaptions()
{
    return {SetPrimaryKey, SetUniqueIndex, SetNullable, SetPrecision};
}

// A negative position or one past the last caption, such as -1 for an emptied drop-down, gives
// None.
KeyAction keyActionAt(int position)
{
    switch (position) {
    case 0:
        return KeyAction::PrimaryKey;
    case 1:
        return KeyAction::UniqueIndex;
    case 2:
        return KeyAction::Nullable;
    case 3:
        return KeyAction::Precision;
    default:
        return KeyAction::None;
    }
}

void KeyEditorState::pickTable(const QString &table, std::vector<FieldDef> fields, std::vector<IndexDef> indexes)
{
    m_table = table;
    m_fields = std::move(fields);
    m_indexes = std::move(indexes);
    m_action = KeyAction::None;
    m_keyFields.clear();
    // These two are cleared as well, so a commit cannot run a column statement composed against
    // the previous table.
    m_precisionField.clear();
    m_columnStatement.clear();
}

void KeyEditorState::refreshTable(std::vector<FieldDef> fields, std::vector<IndexDef> indexes)
{
    // Unlike pickTable, the action, the key fields, the precision column and the composed
    // statement all stay.
    m_fields = std::move(fields);
    m_indexes = std::move(indexes);
}

QStringList KeyEditorState::indexDefinitionRows() const
{
    QStringList rows;
    // Each row reads, for example, "Unique Idx PK1 is: ID;CODE", with the fields joined by ';'.
    for (const IndexDef &index : m_indexes)
        rows << QStringLiteral("Unique Idx ") + index.name + QStringLiteral(" is: ") + index.fields.join(QLatin1Char(';'));
    return rows;
}

QStringList KeyEditorState::indexRows() const
{
    // A placeholder row stands in when there are no definitions, so the list is never blank.
    return m_indexes.empty() ? QStringList{KeyEditorTexts::NoIndexes} : indexDefinitionRows();
}

const FieldDef *KeyEditorState::field(const QString &name) const
{
    // The lambda reads a row's name, so the lookup needs no copied name list; a negative index
    // means no match and gives nullptr, which the callers check.
    const qsizetype i = indexOfName(qsizetype(m_fields.size()), [this](qsizetype row) { return m_fields[size_t(row)].name; }, name);
    return i >= 0 ? &m_fields[size_t(i)] : nullptr;
}

KeyEditorView KeyEditorState::chooseAction(KeyAction action)
{
    m_action = action;
    // Each action starts from no field picked: fields picked for another
    // action would show in no list and still go into the key.
    m_keyFields.clear();
    // note starts as Clear, so the statement line empties unless a branch below replaces it.
    KeyEditorView view;
    view.statement = QString();
    view.note = cleared();
    switch (action) {
    case KeyAction::None:
        // With no action, neither field picks nor a commit are offered.
        view.fieldsEnabled = false;
        view.commitEnabled = false;
        return view;
    case KeyAction::PrimaryKey:
        view.instructions = PrimaryKeyInstructions;
        view.fieldsMultiSelect = true;
        view.nameShown = true;
        view.commitEnabled = true;
        view.tableInfo = QStringList();
        view.tableInfoMultiSelect = false;
        view.nameClearedQuietly = true;
        // The first definition is the key only when it is one: a table may
        // have unique constraints and no primary key.
        if (m_indexes.empty() || !m_indexes.front().primary) {
            // No primary key yet: the fields are offered for a new one, and commit waits for a
            // pick.
            view.currentIndex = QStringLiteral("This table has no Primary key");
            view.commitEnabled = false;
            view.fieldsEnabled = true;
            view.nameLabelShown = true;
            return view;
        }
        // The front definition is the primary key here; fields "ID;CODE" show as "Current Primary
        // key is(ID,CODE)".
        view.currentIndex = QStringLiteral("Current Primary key is(")
            + keyFieldsForDisplay(m_indexes.front().fields.join(QLatin1Char(';'))) + QLatin1Char(')');
        {
            // With a key present, the first statement offered is its drop, with a note listing
            // what depends on it; picking fields afterwards replaces it with an ADD.
            const KeyEditorView drop = dropIndex(0);
            view.statement = drop.statement;
            view.note = drop.note;
        }
        return view;
    case KeyAction::UniqueIndex:
        view.fieldsEnabled = true;
        view.fieldsMultiSelect = true;
        view.nameShown = true;
        view.nameLabelShown = true;
        view.commitEnabled = true;
        view.tableInfo = indexDefinitionRows();
        // The definition list can be clicked only when there is a definition to drop.
        view.tableInfoEnabled = !m_indexes.empty();
        view.tableInfoMultiSelect = false;
        view.instructions = UniqueInstructions;
        view.currentIndex = m_indexes.empty()
            ? QStringLiteral("This table has no unique indexes but may have a Primary Key")
            : QStringLiteral("Current Unique keys are (") + keyFieldsForDisplay(m_indexes.front().fields.join(QLatin1Char(';')))
                + QLatin1Char(')');
        view.nameClearedQuietly = true;
        return view;
    case KeyAction::Nullable:
    case KeyAction::Precision:
        break;
    }

    // The column actions: a field click composes the statement and offers the
    // commit, or says why there is none.
    m_columnStatement.clear();
    if (action == KeyAction::Nullable) {
        // requiredProperties supplies the list and labels; the cleared statement and note are
        // copied over, and commit stays off until a column is picked.
        KeyEditorView required = requiredProperties();
        required.statement = view.statement;
        required.note = view.note;
        required.commitEnabled = false;
        return required;
    }
    view.commitEnabled = false;
    QStringList sizes;
    // One row per field, for example "NAME Precision=40", taken from FieldDef's size.
    for (const FieldDef &def : m_fields)
        sizes << def.name + QStringLiteral(" Precision=") + QString::number(def.size);
    view.tableInfo = sizes;
    view.tableInfoEnabled = true;
    view.tableInfoMultiSelect = false;
    view.nameShown = false;
    view.nameLabelShown = false;
    view.instructions = PrecisionInstructions;
    view.fieldsMultiSelect = false;
    view.currentIndex = QStringLiteral("Current precision of selected field is: ");
    view.nameClearedQuietly = true;
    return view;
}

KeyEditorView KeyEditorState::requiredProperties() const
{
    KeyEditorView view;
    QStringList rows;
    // Each row shows a field's required flag, for example "ID Required=True".
    for (const FieldDef &def : m_fields)
        rows << def.name + QStringLiteral(" Required=") + (def.required ? QStringLiteral("True") : QStringLiteral("False"));
    view.tableInfo = rows;
    view.tableInfoEnabled = true;
    view.tableInfoMultiSelect = true;
    view.instructions = NullableInstructions;
    view.fieldsMultiSelect = false;
    view.nameClearedQuietly = true;
    view.nameShown = false;
    view.nameLabelShown = false;
    return view;
}

// For a primary key, nullable picked fields are named first through nullableKeyNote; otherwise,
// and always for a unique key, the note asks for a uniqueness check on the picked fields.
KeyNote KeyEditorState::keyCheck() const
{
    if (m_action == KeyAction::PrimaryKey) {
        QStringList nullable;
        for (const QString &name : m_keyFields) {
            // A picked name that is not in m_fields is skipped rather than reported.
            const FieldDef *def = field(name);
            if (def && !def->required)
                nullable << name;
        }
        if (!nullable.isEmpty())
            return say(nullableKeyNote(nullable));
    }
    return dataCheck(DataCheck::Kind::Unique, m_table, m_keyFields);
}

KeyEditorView KeyEditorState::dropIndex(int position) const
{
    // at() throws for a position outside the list; callers pass 0 only after checking the list is
    // not empty, a checked row, or an index found by name.
    const IndexDef &index = m_indexes.at(size_t(position));
    KeyEditorView view;
    // composeDropIndexDef writes DROP CONSTRAINT for a constraint-backed definition and DROP INDEX
    // otherwise; the dependents are looked up by both the constraint name and its index name.
    view.statement = composeDropIndexDef(m_table, index);
    view.note.kind = KeyNote::Kind::Dependents;
    view.note.dependents = DependencyCheck::dropKey(index.name, index.indexName);
    view.commitEnabled = true;
    return view;
}

KeyEditorView KeyEditorState::pickKeyFields(const QStringList &selected, const QString &name)
{
    KeyEditorView view;
    view.commitEnabled = true;
    // A list that reports no selection keeps the key picked before.
    if (selected.isEmpty())
        return view;
    // Kept for typeName, which recomposes with a new name without another click.
    m_keyFields = selected;
    const QString fields = composeSelectedFieldList(selected);
    // Outside the key actions the pick is stored, but no statement is composed.
    if (m_action == KeyAction::PrimaryKey) {
        view.statement = composePrimaryKey(m_table, name, fields);
        view.note = keyCheck();
    } else if (m_action == KeyAction::UniqueIndex) {
        view.nameShown = true;
        view.nameLabelShown = true;
        view.statement = composeUniqueConstraint(m_table, name, fields);
        view.note = keyCheck();
    }
    return view;
}

KeyEditorView KeyEditorState::pickColumn(const QString &name)
{
    KeyEditorView view;
    const FieldDef *def = field(name);
    if (!def)
        return view;
    if (m_action == KeyAction::Nullable) {
        // composeNullabilitySwitch returns empty when it will not write the switch, and commit is
        // offered only for a non-empty statement.
        m_columnStatement = composeNullabilitySwitch(m_table, *def);
        view.commitEnabled = !m_columnStatement.isEmpty();
        view.statement = m_columnStatement;
        // A required field, or one with no statement, gets the refusal text; a nullable field that
        // is to become required gets the NotNull data check on that column.
        if (m_columnStatement.isEmpty() || def->required)
            view.note = say(nullabilityRefusal(*def));
        else
            view.note = dataCheck(DataCheck::Kind::NotNull, m_table, {def->name});
    } else if (m_action == KeyAction::Precision) {
        view.nameShown = true;
        view.commitEnabled = true;
        // Remembered so that typeName, where the name edit holds the new size, knows which column
        // to resize.
        m_precisionField = def->name;
        view.sizeText = sizeTextOf(*def);
    }
    return view;
}

KeyEditorView KeyEditorState::typeName(const QString &name)
{
    KeyEditorView view;
    if (m_action == KeyAction::PrimaryKey || m_action == KeyAction::UniqueIndex) {
        // An empty name never matches an existing definition; a name that does match turns the
        // edit into a drop of that definition instead of an ADD.
        const int existing = name.isEmpty()
            ? -1
            : int(indexOfName(qsizetype(m_indexes.size()), [this](qsizetype row) { return m_indexes[size_t(row)].name; }, name));
        if (existing >= 0)
            return dropIndex(existing);
        if (m_keyFields.isEmpty()) {
            // A key of no fields: nothing to compose until fields are picked.
            view.statement = QString();
            view.note = say(KeyEditorTexts::NoKeyFields);
            view.commitEnabled = false;
            return view;
        }
        const QString fields = composeSelectedFieldList(m_keyFields);
        view.commitEnabled = true;
        // With an empty name, the composers write an unnamed ADD PRIMARY KEY(...) or ADD
        // UNIQUE(...).
        view.statement = m_action == KeyAction::PrimaryKey ? composePrimaryKey(m_table, name, fields)
                                                           : composeUniqueConstraint(m_table, name, fields);
        view.note = keyCheck(); // the fields have not changed: the check shown stands
        return view;
    }
    if (m_action == KeyAction::Precision) {
        const FieldDef *def = field(m_precisionField);
        // In Set Precision the edit's text is the new size; composeSizeChange returns empty when
        // it will not write the change, and the note then gives the refusal instead of the shrink
        // note.
        m_columnStatement = def ? composeSizeChange(m_table, *def, name) : QString();
        // With no column picked yet, or with the picked name no longer in m_fields, the note is
        // simply cleared.
        if (!def)
            view.note = cleared();
        else if (m_columnStatement.isEmpty())
            view.note = say(sizeChangeRefusal(*def, name));
        else
            view.note = say(sizeShrinkNote(*def, name));
        view.statement = m_columnStatement;
        view.commitEnabled = !m_columnStatement.isEmpty();
    }
    return view;
}

KeyEditorView KeyEditorState::pickIndexRow(int row)
{
    // Rows outside m_indexes compose nothing; this includes -1 for no selection and the
    // placeholder row shown when the list is empty.
    if ((m_action == KeyAction::PrimaryKey || m_action == KeyAction::UniqueIndex) && row >= 0
        && row < int(m_indexes.size()))
        return dropIndex(row);
    return {};
}

QString KeyEditorState::commitStatement(const QString &memo) const
{
    // Column actions ignore the memo even after it is edited; key actions run whatever the memo
    // holds, including edits made to the composed statement.
    return columnAction() ? m_columnStatement : keyCommitText(memo);
}
