/*
 * Builds the SQL and the text for the data checks asked before a schema change. checkQuery yields
 * one row of counts, readCounts turns that row into CheckCounts, and checkVerdict puts them in
 * words; offendingRowsQuery lists the rows themselves. Every table and field name is written
 * through sqlIdentifier; the checked table is aliased D, a parent table P and a group of
 * duplicates G. A check of kind None gives an empty query and an empty verdict.
 */
#include "session/DataCheck.h"

#include "session/SqlText.h"


namespace {

// With an alias each name gets it and a dot in front, so alias D and names A, B give D.A and D.B,
// each written as sqlIdentifier writes it.
QStringList identifiers(const QStringList &names, const QString &alias = QString())
{
    QStringList written;
    for (const QString &name : names)
        written << (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + sqlIdentifier(name);
    return written;
}

// "A IS NOT NULL AND B IS NOT NULL"
QString allPresent(const QStringList &columns)
{
    QStringList tests;
    for (const QString &column : columns)
        tests << column + QStringLiteral(" IS NOT NULL");
    return tests.join(QStringLiteral(" AND "));
}

// The rows read: the whole table, or its first limit + 1.
QString source(const DataCheck &check, int limit)
{
    const QString table = sqlIdentifier(check.table);
    // A limit of 0 or less reads the whole table. Otherwise a derived table reads at most limit +
    // 1 rows and selects only the check's fields, which are all the D columns the outer query
    // uses; with limit 10000, 10001 rows read shows that the table is larger.
    if (limit <= 0)
        return table + QStringLiteral(" D");
    return QStringLiteral("(SELECT FIRST %1 ").arg(limit + 1) + identifiers(check.fields).join(QStringLiteral(", "))
        + QStringLiteral(" FROM ") + table + QStringLiteral(") D");
}

// P.K1 = D.F1 AND P.K2 = D.F2
QString parentMatch(const DataCheck &check)
{
    QStringList pairs;
    const QStringList parent = identifiers(check.parentFields, QStringLiteral("P"));
    const QStringList child = identifiers(check.fields, QStringLiteral("D"));
    // Pairs go by position; if one list is longer, its extra names are dropped.
    for (int i = 0; i < parent.size() && i < child.size(); ++i)
        pairs << parent.at(i) + QStringLiteral(" = ") + child.at(i);
    return pairs.join(QStringLiteral(" AND "));
}

QString count(qint64 n, const char *one, const char *many)
{
    // count(1, "row", "rows") gives "1 row", and count(3, ...) gives "3 rows".
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// "CODE" for one field, "(A,B)" for more.
QString fieldsShown(const QStringList &fields)
{
    return fields.size() == 1 ? fields.first() : QLatin1Char('(') + fields.join(QLatin1Char(',')) + QLatin1Char(')');
}

}

QString checkQuery(const DataCheck &check, int limit)
{
    const QStringList d = identifiers(check.fields, QStringLiteral("D"));
    switch (check.kind) {
    case DataCheck::Kind::NotNull:
        // COUNT of a column skips NULLs, so the difference from COUNT(*) is the number of rows
        // whose fields[0] is NULL; only that first field is checked.
        return QStringLiteral("SELECT COUNT(*), COUNT(*) - COUNT(") + d.value(0) + QStringLiteral(") FROM ")
            + source(check, limit);
    case DataCheck::Kind::Unique:
        // The second column counts groups of complete key values that occur more than once, not
        // rows: values 5,5,5,7,7 give 2. Rows with a NULL in any key field stay out of the groups.
        // IIF gives 1 for complete rows and NULL otherwise, so COUNT(*) minus its COUNT is the
        // third column, the rows holding a NULL.
        return QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM (SELECT 1 AS X FROM ") + source(check, limit)
            + QStringLiteral(" WHERE ") + allPresent(d) + QStringLiteral(" GROUP BY ") + d.join(QStringLiteral(", "))
            + QStringLiteral(" HAVING COUNT(*) > 1) G), COUNT(*) - COUNT(IIF(") + allPresent(d)
            + QStringLiteral(", 1, NULL)) FROM ") + source(check, limit);
    case DataCheck::Kind::Orphans:
        // Only rows whose key fields are all present and match no parent row are counted; a row
        // with a NULL in any key field never counts as an orphan.
        return QStringLiteral("SELECT COUNT(*), COUNT(IIF(") + allPresent(d)
            + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + sqlIdentifier(check.parentTable)
            + QStringLiteral(" P WHERE ") + parentMatch(check) + QStringLiteral("), 1, NULL)) FROM ") + source(check, limit);
    case DataCheck::Kind::None:
        break;
    }
    return QString();
}

QString offendingRowsQuery(const DataCheck &check)
{
    // These queries read the table itself, never source, so ShownRowLimit only bounds the rows
    // returned.
    const QString first = QStringLiteral("SELECT FIRST %1 ").arg(ShownRowLimit);
    const QString table = sqlIdentifier(check.table);
    const QStringList d = identifiers(check.fields, QStringLiteral("D"));
    switch (check.kind) {
    case DataCheck::Kind::NotNull:
        return first + QStringLiteral("* FROM ") + table + QStringLiteral(" D WHERE ") + d.value(0)
            + QStringLiteral(" IS NULL");
    case DataCheck::Kind::Unique: {
        // Each row is joined to the groups of its key values that occur more than once. The inner
        // query has no alias and writes bare names. Ordering by the key keeps each group's rows
        // together.
        const QStringList g = identifiers(check.fields, QStringLiteral("G"));
        QStringList join;
        for (int i = 0; i < d.size(); ++i)
            join << g.at(i) + QStringLiteral(" = ") + d.at(i);
        QString sql = first + QStringLiteral("D.* FROM ") + table + QStringLiteral(" D JOIN (SELECT ")
            + identifiers(check.fields).join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE ") + allPresent(identifiers(check.fields)) + QStringLiteral(" GROUP BY ")
            + identifiers(check.fields).join(QStringLiteral(", ")) + QStringLiteral(" HAVING COUNT(*) > 1) G ON ")
            + join.join(QStringLiteral(" AND "));
        return sql + QStringLiteral(" ORDER BY ") + d.join(QStringLiteral(", "));
    }
    case DataCheck::Kind::Orphans:
        return first + QStringLiteral("* FROM ") + table + QStringLiteral(" D WHERE ") + allPresent(d)
            + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + sqlIdentifier(check.parentTable)
            + QStringLiteral(" P WHERE ") + parentMatch(check) + QLatin1Char(')');
    case DataCheck::Kind::None:
        break;
    }
    return QString();
}

CheckCounts readCounts(const QStringList &row)
{
    CheckCounts counts;
    // Columns are read by position in checkQuery's order. A missing column reads 0 through
    // toLongLong, so the two-column NotNull and Orphans rows leave nulls at 0.
    counts.rows = row.value(0).toLongLong();
    counts.offending = row.value(1).toLongLong();
    counts.nulls = row.value(2).toLongLong();
    return counts;
}

QString checkVerdict(const DataCheck &check, const CheckCounts &counts)
{
    switch (check.kind) {
    case DataCheck::Kind::NotNull:
        if (counts.offending == 0)
            return QString();
        return check.fields.value(0) + QStringLiteral(" holds NULL in ") + count(counts.offending, "row", "rows")
            + QStringLiteral(": the server will refuse this");
    case DataCheck::Kind::Unique: {
        QStringList parts;
        // Either part may stand alone, or both are joined by "; "; trimmed drops the blank after
        // "value of " before the field names are added, and both counts at 0 give an empty line.
        if (counts.offending > 0)
            parts << count(counts.offending, "value of ", "values of ").trimmed() + QLatin1Char(' ')
                    + fieldsShown(check.fields) + (counts.offending == 1 ? QStringLiteral(" occurs more than once")
                                                                         : QStringLiteral(" occur more than once"));
        if (counts.nulls > 0)
            parts << count(counts.nulls, "row holds", "rows hold") + QStringLiteral(" NULL in ") + fieldsShown(check.fields)
                    + QStringLiteral(", which the key allows");
        return parts.join(QStringLiteral("; "));
    }
    case DataCheck::Kind::Orphans:
        if (counts.offending == 0)
            return QString();
        // 3 rows with tables ORDERS and CUSTOMERS give "3 rows of ORDERS refer to no CUSTOMERS
        // row".
        return count(counts.offending, "row of ", "rows of ").trimmed() + QLatin1Char(' ') + check.table
            + (counts.offending == 1 ? QStringLiteral(" refers to no ") : QStringLiteral(" refer to no "))
            + check.parentTable + QStringLiteral(" row");
    case DataCheck::Kind::None:
        break;
    }
    return QString();
}

QString largeTableLine(qint64 rows)
{
    // A negative count means counting stopped beyond the limit, so the line names the limit
    // itself: "more than 10000 rows".
    if (rows < 0)
        return QStringLiteral("not checked: large table (more than %1 rows)").arg(CheckRowLimit);
    return QStringLiteral("not checked: large table (%1 rows)").arg(rows);
}

QString slowCheckLine()
{
    return QStringLiteral("not checked: the check takes longer than %1 ms").arg(CheckBudgetMs);
}

QString rowCountQuery(const QString &table)
{
    return QStringLiteral("SELECT COUNT(*) FROM ") + sqlIdentifier(table);
}
