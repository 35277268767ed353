/*
 * Tests the undo:: functions on snapshots built in memory, with no server. forPrivileges compares
 * privilege rows before and after a change, and forTable compares two table snapshots. forUser
 * builds its undo from a change target and the user's prior state. The helpers row, granted,
 * column and table fill snapshot structs with defaults, so each data row states only what differs.
 * The expected strings fix statement order, quoting, and the undo:: notes or comment lines given
 * where something can't be restored.
 */
#include "journal/UndoComposer.h"

#include <QTest>

// Both snapshot types are data columns below.
Q_DECLARE_METATYPE(PrivilegeSnapshot)
Q_DECLARE_METATYPE(TableSnapshot)

namespace {

// objectType is 13 for "M" rows (role memberships) and 0 otherwise. In the expected texts,
// granteeType 8 comes out as USER and 13 as ROLE. An option of 1 gives WITH GRANT OPTION and, on a
// membership, 2 gives WITH ADMIN OPTION. The default grantor matches the snapshot's "SYSDBA", so
// only another grantor adds GRANTED BY.
PrivilegeRow row(const QString &grantee, int granteeType, const QString &privilege, const QString &object,
                 int option = 0, const QString &field = QString(), const QString &grantor = "SYSDBA")
{
    PrivilegeRow r;
    r.grantee = grantee;
    r.granteeType = granteeType;
    r.privilege = privilege;
    r.object = object;
    r.objectType = privilege == "M" ? 13 : 0;
    r.field = field;
    r.grantOption = option;
    r.grantor = grantor;
    return r;
}

// The role list says which roles exist in the snapshot. A role present before and missing after is
// made again, and one missing before and present after is dropped.
PrivilegeSnapshot granted(const QList<PrivilegeRow> &rows, const QStringList &roles = {})
{
    return PrivilegeSnapshot{"SYSDBA", roles, rows};
}

// The length of a text type is parsed from its name: "VARCHAR(20)" gives "20)" after '(' and then
// 20 before ')'. The UTF8 charset is why expected texts add CHARACTER SET UTF8 to text columns
// only.
ColumnSnapshot column(const QString &name, const QString &type, bool notNull = false)
{
    ColumnSnapshot c;
    c.name = name;
    c.type = type;
    c.notNull = notNull;
    if (type.contains("CHAR")) {
        c.family = ColumnSnapshot::Text;
        c.length = type.section('(', 1).section(')', 0, 0).toInt();
        c.charset = "UTF8";
    }
    return c;
}

TableSnapshot table(const QString &name, const QList<ColumnSnapshot> &columns,
                    const QList<ConstraintSnapshot> &constraints = {})
{
    TableSnapshot t;
    t.exists = true;
    t.name = name;
    t.owner = "SYSDBA";
    t.columns = columns;
    t.constraints = constraints;
    return t;
}

}

// Which statements take a change back, in which order, and what is said
// instead where the server would refuse or nothing can be known.
class TestUndoComposer : public QObject {
    Q_OBJECT
private slots:
    void privileges_data()
    {
        QTest::addColumn<PrivilegeSnapshot>("before");
        QTest::addColumn<PrivilegeSnapshot>("after");
        QTest::addColumn<QString>("undo");
        const PrivilegeRow selectU1 = row("U1", 8, "S", "T");
        // Two users holding the same privileges on T are revoked in one statement, naming each
        // grantee.
        QTest::newRow("grants to two users revoked in one statement")
            << granted({})
            << granted({selectU1, row("U1", 8, "U", "T"), row("U2", 8, "S", "T"), row("U2", 8, "U", "T")})
            << "REVOKE SELECT, UPDATE ON T FROM USER U1, USER U2;";
        QTest::newRow("a grant already held takes nothing back")
            << granted({selectU1}) << granted({selectU1}) << undo::NothingChanged;
        // Only the grant option is new, so only the option is revoked and SELECT stays.
        QTest::newRow("grant option added to a held privilege")
            << granted({selectU1}) << granted({row("U1", 8, "S", "T", 1)})
            << "REVOKE GRANT OPTION FOR SELECT ON T FROM USER U1;";
        QTest::newRow("revoked column grant comes back with its grant option")
            << granted({row("low user", 8, "U", "low t", 1, "Note")}) << granted({})
            << "GRANT UPDATE(\"Note\") ON \"low t\" TO USER \"low user\" WITH GRANT OPTION;";
        QTest::newRow("grant of another grantor names it")
            << granted({row("U1", 8, "S", "T", 0, QString(), "JU")}) << granted({})
            << "GRANT SELECT ON T TO USER U1 GRANTED BY JU;";
        QTest::newRow("membership with admin option")
            << granted({row("U1", 8, "M", "low role", 2)}) << granted({})
            << "GRANT \"low role\" TO USER U1 WITH ADMIN OPTION;";
        // PUBLIC is written bare, with no USER before it.
        QTest::newRow("PUBLIC is no user name") << granted({}) << granted({row("PUBLIC", 8, "I", "T")})
                                                << "REVOKE INSERT ON T FROM PUBLIC;";
        // The role is made again first, since its own grants and its members need it to exist.
        QTest::newRow("dropped role made again before its grants and members")
            << granted({row("R", 13, "S", "T"), row("U1", 8, "M", "R")}, {"R"}) << granted({})
            << "CREATE ROLE R;\nGRANT SELECT ON T TO ROLE R;\nGRANT R TO USER U1;";
        // Dropping the role is the whole undo; its grants are not revoked one by one.
        QTest::newRow("role made is dropped, its grants with it")
            << granted({}) << granted({row("new role", 13, "S", "T")}, {"new role"}) << "DROP ROLE \"new role\";";
    }
    void privileges()
    {
        QFETCH(PrivilegeSnapshot, before);
        QFETCH(PrivilegeSnapshot, after);
        QFETCH(QString, undo);
        QCOMPARE(undo::forPrivileges(before, after), undo);
    }

    void tables_data()
    {
        QTest::addColumn<TableSnapshot>("before");
        QTest::addColumn<TableSnapshot>("after");
        QTest::addColumn<QString>("undo");
        const TableSnapshot plain = table("low t", {column("ID", "INTEGER", true), column("Note", "VARCHAR(20)")});
        ConstraintSnapshot key{"INTEG_4", "PRIMARY KEY", {"ID"}, {}, {}, {}, {}, {}, {}, false};
        // The expected undo below names only ON DELETE CASCADE, so the RESTRICT rule adds no
        // clause.
        ConstraintSnapshot foreign{"fk p", "FOREIGN KEY", {"Note"}, "P", {"CODE"}, "RESTRICT", "CASCADE", {}, {}, false};
        TableSnapshot keyed = plain;
        keyed.constraints = {key, foreign};

        // A default TableSnapshot as before stands for a table that did not exist.
        QTest::newRow("table made is dropped") << TableSnapshot{} << plain << "DROP TABLE \"low t\";";
        // The foreign key is dropped before the primary key; quoted names stay quoted and INTEG_4
        // stays bare.
        QTest::newRow("constraints added are dropped, foreign keys first")
            << plain << keyed
            << "ALTER TABLE \"low t\" DROP CONSTRAINT \"fk p\";\nALTER TABLE \"low t\" DROP CONSTRAINT INTEG_4;";
        QTest::newRow("dropped foreign key added again with the rule it had")
            << keyed << table("low t", plain.columns, {key})
            << "ALTER TABLE \"low t\" ADD CONSTRAINT \"fk p\" FOREIGN KEY (\"Note\") REFERENCES P (CODE) ON DELETE CASCADE;";
        QTest::newRow("NOT NULL dropped is set again")
            << plain << table("low t", {column("ID", "INTEGER"), column("Note", "VARCHAR(20)")})
            << "ALTER TABLE \"low t\" ALTER ID SET NOT NULL;";
        QTest::newRow("VARCHAR made CHAR of the same length goes back")
            << plain << table("low t", {column("ID", "INTEGER", true), column("Note", "CHAR(20)")})
            << "ALTER TABLE \"low t\" ALTER \"Note\" TYPE VARCHAR(20);";
        // The undo is the note undo::NotShrinkable, followed by the column's old type.
        QTest::newRow("a longer column does not shrink")
            << plain << table("low t", {column("ID", "INTEGER", true), column("Note", "VARCHAR(30)")})
            << undo::NotShrinkable + " (Note was VARCHAR(20))";
        QTest::newRow("column added is dropped")
            << plain << table("low t", plain.columns + QList<ColumnSnapshot>{column("X", "INTEGER")})
            << "ALTER TABLE \"low t\" DROP X;";
        TableSnapshot commented = plain;
        commented.columns[1].description = "O'Brien's";
        // Quotes in the comment are doubled, and a comment line says the column's values are lost.
        QTest::newRow("dropped column added again with its comment")
            << commented << table("low t", {plain.columns[0]})
            << "ALTER TABLE \"low t\" ADD \"Note\" VARCHAR(20) CHARACTER SET UTF8;\n"
               "COMMENT ON COLUMN \"low t\".\"Note\" IS 'O''Brien''s';\n-- the values of Note are not restored";
        ConstraintSnapshot serverNamed = key;
        // A key whose index carries a comment and a name the server chose; the undo re-adds the
        // key but says the comment won't come back.
        serverNamed.indexName = "RDB$PRIMARY4";
        serverNamed.indexDescription = "by id";
        QTest::newRow("comment on a key's index the server named is said not to come back")
            << table("low t", plain.columns, {serverNamed}) << plain
            << "ALTER TABLE \"low t\" ADD CONSTRAINT INTEG_4 PRIMARY KEY (ID);\n"
               "-- not restored: comment on index RDB$PRIMARY4 of INTEG_4";
    }
    void tables()
    {
        QFETCH(TableSnapshot, before);
        QFETCH(TableSnapshot, after);
        QFETCH(QString, undo);
        QCOMPARE(undo::forTable(before, after), undo);
    }

    // Kinds of table the server cannot make here, made again as they were.
    void droppedTableMadeAgainOfItsKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::newRow("over an external file, its path quoted")
            << int(TableSnapshot::External) << "CREATE TABLE \"low t\" EXTERNAL FILE '/data/o''brien.dat' (" << ");";
        QTest::newRow("temporary, rows gone at commit")
            << int(TableSnapshot::TemporaryDeleteRows) << "CREATE GLOBAL TEMPORARY TABLE \"low t\" ("
            << ") ON COMMIT DELETE ROWS;";
    }
    void droppedTableMadeAgainOfItsKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        TableSnapshot dropped = table("low t", {column("ID", "BIGINT", true), column("Note", "CHAR(3)")});
        dropped.kind = TableSnapshot::Kind(kind);
        // Set for every row, but only the External kind puts it into the statement, with its quote
        // doubled.
        dropped.externalFile = "/data/o'brien.dat";
        // The identity column must come back with its start value, as GENERATED BY DEFAULT AS
        // IDENTITY (START WITH 100).
        dropped.columns[0].identity = true;
        dropped.columns[0].identityStart = 100;
        QCOMPARE(undo::forTable(dropped, TableSnapshot{}),
                 head + "\n    ID BIGINT GENERATED BY DEFAULT AS IDENTITY (START WITH 100),\n"
                        "    \"Note\" CHAR(3) CHARACTER SET UTF8\n" + tail + "\n-- rows are not restored");
    }

    void droppedTableMadeAgainAsItWas()
    {
        // The expected text shows the CHECK source written verbatim after its quoted name, and no
        // name from the key's index field.
        TableSnapshot dropped = table("low t", {column("ID", "INTEGER", true), column("Note", "VARCHAR(20)")},
                                      {{"INTEG_4", "PRIMARY KEY", {"ID"}, {}, {}, {}, {}, {}, "RDB$PRIMARY2", false},
                                       {"ck", "CHECK", {}, {}, {}, {}, {}, "check (ID > 0)", {}, false}});
        dropped.columns[1].defaultSource = "DEFAULT 'none'";
        // Comes back as a descending, non-unique index after the CREATE TABLE.
        dropped.indexes = {{"ix note", false, true, {"Note"}, {}}};
        dropped.grants = {row("R", 13, "S", "low t")};
        // Triggers are not remade: each gets a "not restored" line at the end.
        dropped.triggers = {"TR_LOW"};
        QCOMPARE(undo::forTable(dropped, TableSnapshot{}),
                 QString("CREATE TABLE \"low t\" (\n"
                         "    ID INTEGER NOT NULL,\n"
                         "    \"Note\" VARCHAR(20) CHARACTER SET UTF8 DEFAULT 'none',\n"
                         "    CONSTRAINT INTEG_4 PRIMARY KEY (ID),\n"
                         "    CONSTRAINT \"ck\" check (ID > 0)\n"
                         ");\n"
                         "CREATE DESCENDING INDEX \"ix note\" ON \"low t\" (\"Note\");\n"
                         "GRANT SELECT ON \"low t\" TO ROLE R;\n"
                         "-- rows are not restored\n"
                         "-- not restored: trigger TR_LOW"));
    }

    void users_data()
    {
        QTest::addColumn<int>("verb");
        QTest::addColumn<bool>("existed");
        QTest::addColumn<QString>("undo");
        QTest::newRow("made") << int(ChangeTarget::Create) << false << "DROP USER \"low u\";";
        // MIDDLENAME '' is written because the prior middle name was empty; the password can't be
        // put back, so undo::PasswordNotRestored follows.
        QTest::newRow("altered: names back, password not")
            << int(ChangeTarget::Alter) << true
            << "ALTER USER \"low u\" FIRSTNAME 'Ann' MIDDLENAME '' LASTNAME 'O''Brien';\n" + undo::PasswordNotRestored;
        // Made again with a masked password and INACTIVE, with a note on how to reactivate it,
        // then its grants.
        QTest::newRow("dropped: made again inactive, with its grants")
            << int(ChangeTarget::Drop) << true
            << "CREATE USER \"low u\" PASSWORD '********' FIRSTNAME 'Ann' LASTNAME 'O''Brien' INACTIVE;\n"
               + undo::PasswordNotRestored + ": the user comes back inactive; give it a new password and make it ACTIVE\n"
               "GRANT SELECT ON T TO USER \"low u\";";
    }
    void users()
    {
        QFETCH(int, verb);
        QFETCH(bool, existed);
        QFETCH(QString, undo);
        ChangeTarget target;
        target.kind = ChangeTarget::User;
        target.name = "low u";
        target.userVerb = ChangeTarget::UserVerb(verb);
        // Marks the change as one that set a password, which is why the alter and drop rows carry
        // undo::PasswordNotRestored.
        target.setsPassword = true;
        UserSnapshot before;
        before.exists = existed;
        before.name = "low u";
        before.firstName = "Ann";
        before.lastName = "O'Brien";
        before.grants = {row("low u", 8, "S", "T")};
        QCOMPARE(undo::forUser(target, before, "SYSDBA"), undo);
    }
};

QTEST_GUILESS_MAIN(TestUndoComposer)
#include "tst_undocomposer.moc"
