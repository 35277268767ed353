/*
 * Keeps the table designer's field definitions in the order added, and its add/remove mode, and
 * decides what the name edits and the Create Table button offer. add checks each input against the
 * names already defined before appending it. clickRow and removeLast switch the mode.
 * checkTableName and createRefusal decide whether creating is offered and why it is refused.
 * createStatement hands the definitions to composeCreateTable unchanged.
 */
#include "schema/TableDesign.h"

#include "kit/NameLookup.h"
#include "session/TableNameRules.h"

using namespace TableDesignTexts;

QString TableDesign::caption() const
{
    return m_mode == Mode::Add ? AddMode : RemoveMode;
}

void TableDesign::clear()
{
    m_fields.clear();
    m_mode = Mode::Add;
}

void TableDesign::clickRow(int row)
{
    // With nothing defined a click changes nothing, so the mode stays Add.
    if (m_fields.isEmpty())
        return;
    // Rows below count() are definition rows, and row count() is the empty last row: with 3
    // definitions, row 2 offers removal and row 3 offers adding.
    m_mode = row < count() ? Mode::Remove : Mode::Add;
}

int TableDesign::indexOfField(const QString &name) const
{
    // Searches rows 0 to count()-1 by their field name; checkFieldName treats a result below 0 as
    // no match.
    return int(indexOfName(count(), [this](qsizetype row) { return m_fields.at(row).name; }, name));
}

QStringList TableDesign::add(const FieldInput &input)
{
    QStringList defined;
    for (const FieldDefinition &field : m_fields)
        defined << field.name;
    // An empty list means the input is accepted; otherwise its lines are returned and nothing is
    // added.
    const QStringList problem = fieldInputProblem(input, defined);
    if (problem.isEmpty())
        m_fields << defineField(input);
    return problem;
}

void TableDesign::removeLast()
{
    if (!m_fields.isEmpty())
        m_fields.removeLast();
    // Reset even when the list was already empty, so removal never leaves Remove mode with no row
    // to remove.
    if (m_fields.isEmpty())
        m_mode = Mode::Add;
}

QStringList TableDesign::cells(int row) const
{
    const FieldDefinition &field = m_fields.at(row);
    return {field.name, field.type, nullabilityText(field.nullable), primaryKeyText(field.primaryKey), field.precision};
}

bool TableDesign::hasKeyField() const
{
    for (const FieldDefinition &field : m_fields) {
        if (field.primaryKey)
            return true;
    }
    return false;
}

FieldNameCheck TableDesign::checkFieldName(const QString &typed) const
{
    // A blank name turns the add button off and leaves the warning line as it was.
    if (typed.trimmed().isEmpty())
        return {false, std::nullopt};
    if (indexOfField(typed) >= 0)
        return {false, FieldExists};
    return {true, QString()};
}

TableNameCheck TableDesign::checkTableName(const QString &typed, bool listed) const
{
    if (typed.trimmed().isEmpty())
        return {false, std::nullopt, std::nullopt};
    if (listed)
        return {false, true, TableListed};
    // A name not in the list enables create only once a field is defined.
    if (statementOffered())
        return {true, false, QString()};
    return {false, false, std::nullopt};
}

QString TableDesign::createStatement(const QString &table, const QString &keyName) const
{
    return composeCreateTable(table, m_fields, keyName);
}

std::optional<CreateRefusal> TableDesign::createRefusal(const QString &table, const QStringList &existing) const
{
    // The checks run in this order, so with no definitions the missing-definitions message wins
    // over a clashing or empty name; "orders" against an existing "ORDERS" gives TableExists.
    if (m_fields.isEmpty())
        return CreateRefusal{NoDefinitions, true};
    // Unquoted, the server reads the name upper-cased: another letter case is the same table.
    const QString wanted = upperCaseAscii(table);
    for (const QString &name : existing) {
        if (upperCaseAscii(name) == wanted)
            return CreateRefusal{TableExists, true};
    }
    if (table.isEmpty())
        return CreateRefusal{NoTableName, false};
    return std::nullopt;
}
