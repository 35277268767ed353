/*
 * Takes a line-per-fact snapshot of a database's catalogue, so that two snapshots of the same
 * schema compare equal line by line. It runs one SELECT per kind of object, and each SELECT folds
 * a whole row into one '|'-joined string. Every value is prefixed with its section title. Lines
 * keep the order the sections run in, and within a section the order of each query's ORDER BY 1.
 * Server users are read with one query per given name, and only for those names.
 */
#include "tests/support/CatalogueState.h"

#include "session/SqlText.h"
#include "tests/support/TestDatabase.h"

QStringList catalogueState(const TestDatabase &db, const QStringList &users)
{
    QStringList lines;
    // Reads through unpaddedColumn, so the server's right padding on CHAR names goes but a leading
    // blank stays. A section with no rows adds no line. For example, the title "role" and the
    // value "X|Y" give "role X|Y".
    auto section = [&](const QString &title, const QString &select) {
        for (const QString &line : db.unpaddedColumn(select))
            lines << title + QLatin1Char(' ') + line;
    };
    // A NULL anywhere in a concatenation makes the whole row NULL, so each optional part is
    // wrapped in COALESCE. A NOT NULL constraint shows an empty name, because its generated name
    // changes on every run, and is named instead by the field its RDB$CHECK_CONSTRAINTS row holds.
    // A foreign key adds its referenced unique constraint and its update and delete rules. Index
    // segments are listed comma-separated.
    section("constraint",
            "SELECT rc.RDB$RELATION_NAME || '|' || rc.RDB$CONSTRAINT_TYPE || '|' "
            "|| IIF(rc.RDB$CONSTRAINT_TYPE = 'NOT NULL', '', TRIM(TRAILING FROM rc.RDB$CONSTRAINT_NAME)) || '|' "
            "|| COALESCE((SELECT LIST(TRIM(TRAILING FROM s.RDB$FIELD_NAME), ',') FROM RDB$INDEX_SEGMENTS s "
            "WHERE s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME), '') || '|' "
            "|| COALESCE((SELECT TRIM(TRAILING FROM cc.RDB$TRIGGER_NAME) FROM RDB$CHECK_CONSTRAINTS cc "
            "WHERE cc.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME AND rc.RDB$CONSTRAINT_TYPE = 'NOT NULL'), '') "
            "|| '|' || COALESCE((SELECT TRIM(TRAILING FROM ref.RDB$CONST_NAME_UQ) || ' ' || ref.RDB$UPDATE_RULE "
            "|| ' ' || ref.RDB$DELETE_RULE FROM RDB$REF_CONSTRAINTS ref "
            "WHERE ref.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME), '') "
            // The index under a key by a name of its own, and its direction.
            "|| '|' || IIF(rc.RDB$INDEX_NAME STARTING WITH 'RDB$' OR rc.RDB$INDEX_NAME = rc.RDB$CONSTRAINT_NAME, '', "
            "COALESCE(TRIM(TRAILING FROM rc.RDB$INDEX_NAME), '')) || '|' || COALESCE((SELECT i.RDB$INDEX_TYPE FROM "
            "RDB$INDICES i WHERE i.RDB$INDEX_NAME = rc.RDB$INDEX_NAME), 0) || '|' || COALESCE((SELECT "
            "CAST(i.RDB$DESCRIPTION AS VARCHAR(1000)) FROM RDB$INDICES i WHERE i.RDB$INDEX_NAME = rc.RDB$INDEX_NAME), '') "
            "FROM RDB$RELATION_CONSTRAINTS rc ORDER BY 1");
    // Only user tables are kept (system flag 0 or NULL). A missing relation type reads as 0.
    section("table",
            "SELECT RDB$RELATION_NAME || '|' || COALESCE(RDB$RELATION_TYPE, 0) || '|' "
            "|| COALESCE(CAST(RDB$DESCRIPTION AS VARCHAR(1000)), '') FROM RDB$RELATIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    // Column type data comes from the RDB$FIELDS row behind each column. A domain name is shown
    // only when it does not start with RDB$. A missing character set, collation or identity type
    // reads as -1, which keeps it apart from a real 0. " start n" is added only when a generator
    // row exists, since ' start ' || NULL is NULL and COALESCE then drops it.
    section("column",
            "SELECT rf.RDB$RELATION_NAME || '|' || rf.RDB$FIELD_NAME || '|' || rf.RDB$FIELD_POSITION || '|' "
            "|| f.RDB$FIELD_TYPE || '|' || COALESCE(f.RDB$FIELD_SUB_TYPE, 0) || '|' || f.RDB$FIELD_LENGTH || '|' "
            "|| COALESCE(f.RDB$SEGMENT_LENGTH, 0) || '|' "
            "|| COALESCE(f.RDB$FIELD_PRECISION, 0) || '|' || COALESCE(f.RDB$FIELD_SCALE, 0) || '|' "
            "|| COALESCE(f.RDB$CHARACTER_SET_ID, -1) || '|' || COALESCE(rf.RDB$NULL_FLAG, 0) || '|' "
            "|| IIF(rf.RDB$FIELD_SOURCE STARTING WITH 'RDB$', '', TRIM(TRAILING FROM rf.RDB$FIELD_SOURCE)) || '|' "
            "|| COALESCE(rf.RDB$COLLATION_ID, -1) || '|' || COALESCE(f.RDB$COLLATION_ID, -1) || '|' "
            "|| COALESCE(CAST(rf.RDB$DEFAULT_SOURCE AS VARCHAR(1000)), '') || '|' || COALESCE(rf.RDB$IDENTITY_TYPE, -1) "
            "|| COALESCE(' start ' || (SELECT g.RDB$INITIAL_VALUE FROM RDB$GENERATORS g "
            "WHERE g.RDB$GENERATOR_NAME = rf.RDB$GENERATOR_NAME), '') "
            "|| '|' || COALESCE(CAST(rf.RDB$DESCRIPTION AS VARCHAR(1000)), '') "
            "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
            "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    // Indexes that back a constraint are left out, because the constraint section already prints
    // their name and direction.
    section("index",
            "SELECT i.RDB$RELATION_NAME || '|' || i.RDB$INDEX_NAME || '|' || COALESCE(i.RDB$UNIQUE_FLAG, 0) || '|' "
            "|| COALESCE(i.RDB$INDEX_TYPE, 0) || '|' || COALESCE(i.RDB$INDEX_INACTIVE, 0) || '|' "
            "|| COALESCE((SELECT LIST(TRIM(TRAILING FROM s.RDB$FIELD_NAME), ',') "
            "FROM RDB$INDEX_SEGMENTS s WHERE s.RDB$INDEX_NAME = i.RDB$INDEX_NAME), '') || '|' "
            "|| COALESCE(CAST(i.RDB$DESCRIPTION AS VARCHAR(1000)), '') "
            "FROM RDB$INDICES i WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
            "RDB$RELATION_CONSTRAINTS rc WHERE rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME) ORDER BY 1");
    // Each privilege is listed with its grant option and grantor, so a grant given back by another
    // grantor or without the option shows as a change.
    section("grant",
            "SELECT RDB$USER || '|' || RDB$USER_TYPE || '|' || RDB$PRIVILEGE || '|' || RDB$RELATION_NAME || '|' "
            "|| RDB$OBJECT_TYPE || '|' || COALESCE(RDB$FIELD_NAME, '') || '|' || COALESCE(RDB$GRANT_OPTION, 0) "
            "|| '|' || RDB$GRANTOR FROM RDB$USER_PRIVILEGES "
            // The server's own USAGE on a column's implicit domain, or an identity's
            // generator, stays behind when the table goes.
            "WHERE NOT (RDB$OBJECT_TYPE IN (9, 14) AND RDB$RELATION_NAME STARTING WITH 'RDB$') ORDER BY 1");
    section("role", "SELECT RDB$ROLE_NAME || '|' || RDB$OWNER_NAME FROM RDB$ROLES ORDER BY 1");
    // SEC$USERS is shared by the whole server, so only the named users are read. Each name is
    // compared as a quoted literal, exactly as stored.
    for (const QString &user : users) {
        section("user",
                "SELECT SEC$USER_NAME || '|' || COALESCE(SEC$FIRST_NAME, '') || '|' || COALESCE(SEC$MIDDLE_NAME, '') "
                "|| '|' || COALESCE(SEC$LAST_NAME, '') FROM SEC$USERS WHERE SEC$USER_NAME = "
                    + sqlQuoted(user));
    }
    return lines;
}
