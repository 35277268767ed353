/*
 * Checks what the user entered for a new column, turns accepted input into a FieldDefinition, and
 * composes CREATE TABLE and DROP TABLE text from those definitions. defineField relies on
 * fieldInputProblem having run first: a VARCHAR length that does not read as a whole number would
 * become 0. The same string constants decide both the checks and the composition, so a type
 * spelled differently from DECIMAL or VARCHAR gets no size checks and carries no precision.
 * composeCreateTable writes every column, then either a primary key clause built from the flagged
 * columns or just the closing parenthesis.
 */
#include "schema/CreateTableStatement.h"

#include "session/SqlText.h"
#include "session/TableNameRules.h"

#include <QRegularExpression>

namespace {

const QString Decimal = QStringLiteral("DECIMAL");
const QString Varchar = QStringLiteral("VARCHAR");
const QString Nullable = QStringLiteral("Nullable");
const QString NotNull = QStringLiteral("Not Null");
const QString KeyMark = QStringLiteral("True");
const QString NoKeyMark = QStringLiteral("False");

}

// Returns at the first failing check, so the order here decides which message the user sees: the
// type first, then the type's size, then the name.
QStringList fieldInputProblem(const FieldInput &input, const QStringList &definedNames)
{
    using namespace FieldMessages;
    if (input.type.isEmpty())
        return {NoType};
    if (input.type == Varchar) {
        if (input.precision.isEmpty())
            return {NoVarcharLength};
        // A length that does not read as a whole number is refused before its value is looked at;
        // "0" reads and is then refused as not positive.
        const std::optional<int> length = wholeNumber(input.precision);
        if (!length)
            return {BadPrecision};
        if (*length < 1)
            return {VarcharLengthNotPositive};
    }
    if (input.type == Decimal) {
        if (input.precision.isEmpty())
            return {NoDecimalPrecision, DecimalPrecisionExample};
        // The text goes into the statement as typed, so nothing but a size may pass.
        static const QRegularExpression size(QStringLiteral("^[0-9]+(,[0-9]+)?$"));
        // Accepts "10" and "10,4"; "10, 4", "10.4" and "10," are refused.
        if (!size.match(input.precision).hasMatch())
            return {BadPrecision};
    }
    // The name is trimmed and upper-cased the same way defineField stores it, so "id " typed after
    // "ID" is caught as a duplicate; a blank name is not refused here.
    const QString name = upperCaseAscii(input.name.trimmed());
    for (const QString &defined : definedNames) {
        if (defined.compare(name, Qt::CaseInsensitive) == 0)
            return {AlreadyDefined};
    }
    return {};
}

FieldDefinition defineField(const FieldInput &input)
{
    FieldDefinition field;
    field.name = upperCaseAscii(input.name.trimmed());
    field.type = input.type.trimmed();
    field.nullable = input.nullable;
    field.primaryKey = input.primaryKey;
    // VARCHAR's length is rewritten by QString::number, so it reaches the statement as plain
    // digits; DECIMAL keeps its text as typed, having passed the pattern; any other type keeps an
    // empty precision and gets no parentheses in the statement.
    if (field.type == Decimal)
        field.precision = input.precision;
    else if (field.type == Varchar)
        field.precision = QString::number(wholeNumber(input.precision).value_or(0));
    return field;
}

QString nullabilityText(bool nullable)
{
    return nullable ? Nullable : NotNull;
}

QString primaryKeyText(bool primaryKey)
{
    return primaryKey ? KeyMark : NoKeyMark;
}

QString composeCreateTable(const QString &table, const QList<FieldDefinition> &fields, const QString &keyName)
{
    QString sql = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (");
    for (const FieldDefinition &field : fields) {
        if (!field.precision.isEmpty())
            sql += field.name + QLatin1Char(' ') + field.type + QLatin1Char('(') + field.precision + QStringLiteral(") ");
        else
            sql += field.name + QLatin1Char(' ') + field.type + QLatin1Char(' ');
        // A nullable column keeps the space before the comma that follows it.
        if (!field.nullable)
            sql += NotNull;
        // Every column ends with ", "; the branch below either follows it with the key clause or
        // chops it off.
        sql += QStringLiteral(", ");
    }

    const QString keyStart = QStringLiteral("Primary Key (");
    QString keys = keyStart;
    for (const FieldDefinition &field : fields) {
        if (field.primaryKey)
            keys += field.name + QLatin1Char(',');
    }

    // Longer than its start only when at least one column is flagged: with A and B flagged, keys
    // reads "Primary Key (A,B," and the chop removes the last comma.
    if (keys.size() > keyStart.size()) {
        keys.chop(1);
        keys += QLatin1Char(')');
        if (!keyName.isEmpty())
            sql += QStringLiteral(" CONSTRAINT ") + upperCaseAscii(keyName) + QLatin1Char(' ');
        // The extra ')' closes the column list; table T with one key column ID INTEGER not null
        // gives "CREATE TABLE T (ID INTEGER Not Null, Primary Key (ID))".
        sql += keys + QLatin1Char(')');
    } else {
        // Without a key the trailing ", " is removed: table T with one nullable column C INTEGER
        // gives "CREATE TABLE T (C INTEGER )".
        sql.chop(2);
        sql += QLatin1Char(')');
    }
    return sql;
}

QString composeDropTable(const QString &listed, const QString &typed)
{
    // An empty typed name falls back to the listed name.
    return QStringLiteral("DROP TABLE ") + (typed.isEmpty() ? sqlIdentifier(listed) : sqlIdentifierFor(typed, listed));
}
