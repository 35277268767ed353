// The key editor's decisions, without widgets or a database: what each
// action, pick and typed name shows, composes, enables, and what a commit runs.
#include "schema/KeyEditorState.h"

#include <QtTest>

namespace {

// Builds a FieldDef from its parts. The size defaults to 0, which is why A and B show
// "Precision=0" in the Precision rows.
FieldDef column(const QString &name, FieldKind kind, const QString &declared, bool required, int size = 0)
{
    FieldDef def;
    def.name = name;
    def.kind = kind;
    def.declaredType = declared;
    def.required = required;
    def.size = size;
    return def;
}

// Every index made here is a constraint. A primary one gets an index name that differs from its
// constraint name, so the expected "DROP CONSTRAINT PK_T" shows that drops are composed from
// def.name and not from indexName.
IndexDef index(const QString &name, const QStringList &fields, bool primary)
{
    IndexDef def;
    def.name = name;
    def.indexName = primary ? QStringLiteral("RDB$PRIMARY1") : name;
    def.fields = fields;
    def.primary = primary;
    def.constraint = true;
    return def;
}

// T (A, B NOT NULL; C and NOTE allow NULL) in three shapes: keyed by PK_T on
// A,B with UQ_C on C; with UQ_C alone; without any index.
KeyEditorState editorOn(const QString &shape, const QString &table = QStringLiteral("T"))
{
    // The order A, B, C, NOTE is the order in which the Nullable and Precision rows list the
    // fields. A and B are required and C and NOTE allow NULL, which the nullable-key notes depend
    // on.
    std::vector<FieldDef> fields{column("A", FieldKind::Integer, "INTEGER", true),
                                 column("B", FieldKind::Integer, "INTEGER", true),
                                 column("C", FieldKind::String, "VARCHAR(10)", false, 10),
                                 column("NOTE", FieldKind::String, "VARCHAR(20)", false, 20)};
    std::vector<IndexDef> indexes;
    // Any shape other than "keyed" or "unique only", such as "bare", leaves the index list empty.
    if (shape == "keyed")
        indexes = {index("PK_T", {"A", "B"}, true), index("UQ_C", {"C"}, false)};
    else if (shape == "unique only")
        indexes = {index("UQ_C", {"C"}, false)};
    KeyEditorState state;
    // Every test starts from this state. The table name defaults to T. Passing "orders" checks the
    // quoting of a lower-case name.
    state.pickTable(table, fields, indexes);
    return state;
}

QString statementOf(const KeyEditorView &view)
{
    // An absent statement becomes "<unchanged>", so a view that leaves the memo alone can be told
    // apart from one that sets it to an empty string; rows that expect "" mean the memo was
    // cleared.
    return view.statement.value_or(QStringLiteral("<unchanged>"));
}

}

// These declarations let QTest data columns carry the two enums.
Q_DECLARE_METATYPE(KeyAction)
Q_DECLARE_METATYPE(KeyNote::Kind)

class KeyEditorStateTest : public QObject {
    Q_OBJECT

private slots:
    void actionsListedInOrder()
    {
        // Captions and indexes run in the same order, so keyActionAt(i) is the action for caption
        // i. The index -1, as for no selection, maps to None.
        QCOMPARE(keyActionCaptions(), QStringList({"Set Primary Key", "Set Unique Index", "Set Nullable", "Set Precision"}));
        QCOMPARE(keyActionAt(-1), KeyAction::None);
        QCOMPARE(keyActionAt(0), KeyAction::PrimaryKey);
        QCOMPARE(keyActionAt(3), KeyAction::Precision);
    }

    void tablePickedListsItsIndexes()
    {
        // Each index becomes one row, "Unique Idx <name> is: " followed by its fields joined with
        // ';'. A table without indexes gets a single row saying so.
        QCOMPARE(editorOn("keyed").indexRows(), QStringList({"Unique Idx PK_T is: A;B", "Unique Idx UQ_C is: C"}));
        QCOMPARE(editorOn("bare").indexRows(), QStringList({"This table has no unique indexes or primary key"}));
    }

    // What choosing an action shows, for each shape of table.
    void actionChosen_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<KeyAction>("action");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("labelShown");
        // When a primary key already exists, choosing the action composes its drop at once and
        // enables the commit. The table info is set to an empty list and the name label stays
        // hidden.
        QTest::newRow("primary key: its drop ready") << "keyed" << KeyAction::PrimaryKey
            << "ALTER TABLE T DROP CONSTRAINT PK_T" << true << "Current Primary key is(A,B)" << QStringList() << false;
        // A unique constraint alone does not count as a primary key: the memo is cleared, the
        // commit stays off and the name label is shown, waiting for fields to be picked.
        QTest::newRow("primary key on a table with a unique constraint only")
            << "unique only" << KeyAction::PrimaryKey << "" << false << "This table has no Primary key" << QStringList() << true;
        QTest::newRow("primary key on a table without indexes")
            << "bare" << KeyAction::PrimaryKey << "" << false << "This table has no Primary key" << QStringList() << true;
        // For a unique index the commit is enabled even though the memo is empty. The current line
        // shows the fields A,B and the rows list every index, the primary key included.
        QTest::newRow("unique: every index listed") << "keyed" << KeyAction::UniqueIndex << "" << true
            << "Current Unique keys are (A,B)" << QStringList({"Unique Idx PK_T is: A;B", "Unique Idx UQ_C is: C"}) << true;
        QTest::newRow("unique on a table without indexes") << "bare" << KeyAction::UniqueIndex << "" << true
            << "This table has no unique indexes but may have a Primary Key" << QStringList() << true;
        // Precision lists each field with its size. The commit stays off until a column is picked
        // with pickColumn.
        QTest::newRow("precision: the sizes, commit waits for a field") << "keyed" << KeyAction::Precision << "" << false
            << "Current precision of selected field is: "
            << QStringList({"A Precision=0", "B Precision=0", "C Precision=10", "NOTE Precision=20"}) << false;
    }
    void actionChosen()
    {
        QFETCH(QString, shape);
        QFETCH(KeyAction, action);
        QFETCH(QString, statement);
        QFETCH(bool, commit);
        QFETCH(QString, current);
        QFETCH(QStringList, rows);
        QFETCH(bool, labelShown);
        // Each optional is compared through a sentinel, so an unset member fails differently from
        // a member set to an empty value.
        KeyEditorState state = editorOn(shape);
        const KeyEditorView view = state.chooseAction(action);
        QCOMPARE(statementOf(view), statement);
        QCOMPARE(view.commitEnabled, std::optional<bool>(commit));
        QCOMPARE(view.currentIndex.value_or("<unchanged>"), current);
        QCOMPARE(view.tableInfo.value_or(QStringList{"<unchanged>"}), rows);
        // An unset nameLabelShown counts as hidden.
        QCOMPARE(view.nameLabelShown.value_or(false), labelShown);
        // In every row, choosing an action clears the typed name without raising a name change.
        QVERIFY(view.nameClearedQuietly);
    }

    void nullableShowsWhatIsRequired()
    {
        KeyEditorState state = editorOn("keyed");
        const KeyEditorView view = state.chooseAction(KeyAction::Nullable);
        // The rows show each field's required flag in field order. The commit waits for a column
        // to be picked.
        QCOMPARE(*view.tableInfo, QStringList({"A Required=True", "B Required=True", "C Required=False", "NOTE Required=False"}));
        QCOMPARE(*view.commitEnabled, false);
        // Nullable lets several table-info rows be selected, while the key-field list stays
        // single-select.
        QCOMPARE(*view.tableInfoMultiSelect, true);
        QCOMPARE(*view.fieldsMultiSelect, false);
        QVERIFY(view.instructions->startsWith("You have chosen to Set required properties"));
        QVERIFY(!view.currentIndex); // left as it was
    }

    // Fields picked, then a name typed: which form the memo gets, whether the
    // commit is offered, and what the line under it says.
    void keyComposed_data()
    {
        QTest::addColumn<KeyAction>("action");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<KeyNote::Kind>("note");
        const QStringList ab{"A", "B"};
        QTest::newRow("primary key, unnamed") << KeyAction::PrimaryKey << ab << ""
            << "ALTER TABLE T ADD PRIMARY KEY(A,B)" << true << KeyNote::Kind::Check;
        QTest::newRow("primary key, named") << KeyAction::PrimaryKey << ab << "PK_X"
            << "ALTER TABLE T ADD CONSTRAINT PK_X PRIMARY KEY(A,B)" << true << KeyNote::Kind::Check;
        // C allows NULL, yet the statement is still composed and the commit offered. Only the note
        // changes to Say, which carries the NULL warning.
        QTest::newRow("primary key over a column that allows NULL") << KeyAction::PrimaryKey << QStringList{"C"} << ""
            << "ALTER TABLE T ADD PRIMARY KEY(C)" << true << KeyNote::Kind::Say;
        QTest::newRow("unique, named") << KeyAction::UniqueIndex << QStringList{"C"} << "UQ_X"
            << "ALTER TABLE T ADD CONSTRAINT UQ_X UNIQUE(C)" << true << KeyNote::Kind::Check;
        // "uq_c" matches the existing UQ_C regardless of case, so typing it turns the memo into a
        // drop of that constraint, spelled as stored, with a Dependents note.
        QTest::newRow("name of an existing key in another case: its drop")
            << KeyAction::UniqueIndex << ab << "uq_c" << "ALTER TABLE T DROP CONSTRAINT UQ_C" << true << KeyNote::Kind::Dependents;
        // With no fields picked, a typed name clears the memo, turns the commit off and says why.
        QTest::newRow("a name with no field picked composes nothing")
            << KeyAction::PrimaryKey << QStringList() << "PK_X" << "" << false << KeyNote::Kind::Say;
    }
    void keyComposed()
    {
        QFETCH(KeyAction, action);
        QFETCH(QStringList, fields);
        QFETCH(QString, name);
        QFETCH(QString, statement);
        QFETCH(bool, commit);
        QFETCH(KeyNote::Kind, note);
        KeyEditorState state = editorOn("keyed");
        // The returned view is not needed. The call only sets the mode that the next picks and
        // typed name are composed in.
        state.chooseAction(action);
        const KeyEditorView picked = state.pickKeyFields(fields, QString());
        // Picking fields enables the commit even for the empty pick in the last row.
        QCOMPARE(*picked.commitEnabled, true);
        const KeyEditorView typed = state.typeName(name);
        QCOMPARE(statementOf(typed), statement);
        QCOMPARE(*typed.commitEnabled, commit);
        QCOMPARE(typed.note.kind, note);
        // What the commit runs is what the memo shows.
        QCOMPARE(state.commitStatement(statement), statement);
    }

    void namesFromTheCatalogueQuoted()
    {
        // The lower-case table is quoted in every statement.
        KeyEditorState state = editorOn("keyed", "orders");
        state.chooseAction(KeyAction::UniqueIndex);
        // The typed name "UQ" is kept as typed. NOTE needs no quotes.
        QCOMPARE(statementOf(state.pickKeyFields({"A", "NOTE"}, "UQ")), QString("ALTER TABLE \"orders\" ADD CONSTRAINT UQ UNIQUE(A,NOTE)"));
        // Row 0 is PK_T, so picking that row composes its drop.
        QCOMPARE(statementOf(state.pickIndexRow(0)), QString("ALTER TABLE \"orders\" DROP CONSTRAINT PK_T"));
    }

    void keyCheckNamesTheFieldsPicked()
    {
        KeyEditorState state = editorOn("keyed");
        state.chooseAction(KeyAction::PrimaryKey);
        const KeyNote dataNote = state.pickKeyFields({"A", "B"}, QString()).note;
        // A primary-key pick carries a Unique data check naming the table and the fields, so the
        // caller can test the existing rows for duplicates.
        QCOMPARE(dataNote.check.kind, DataCheck::Kind::Unique);
        QCOMPARE(dataNote.check.table, QString("T"));
        QCOMPARE(dataNote.check.fields, QStringList({"A", "B"}));
        const KeyNote refused = state.pickKeyFields({"A", "C", "NOTE"}, QString()).note;
        // When the picked fields include ones that allow NULL, the note names just those, C and
        // NOTE, and not A.
        QCOMPARE(refused.text, QString("C, NOTE allow NULL: Firebird 3 refuses a primary key on them whatever the data"));
    }

    // Fields picked earlier never reach a key: not from another action, not from another table.
    void picksForgotten_data()
    {
        QTest::addColumn<bool>("otherTable");
        QTest::newRow("another action chosen") << false;
        QTest::newRow("another table picked") << true;
    }
    void picksForgotten()
    {
        QFETCH(bool, otherTable);
        KeyEditorState state = editorOn("keyed");
        state.chooseAction(KeyAction::UniqueIndex);
        // This pick of C is made under another action, and in one row under another table too. The
        // primary key typed below must not see it.
        state.pickKeyFields({"C"}, QString());
        if (otherTable)
            state.pickTable("T2", {column("X", FieldKind::Integer, "INTEGER", true)}, {});
        state.chooseAction(KeyAction::PrimaryKey);
        const KeyEditorView typed = state.typeName("PK_NEW");
        QCOMPARE(statementOf(typed), QString());
        QCOMPARE(typed.note.text, KeyEditorTexts::NoKeyFields);
        QCOMPARE(*typed.commitEnabled, false);
    }

    void fieldClickedBeforeAnyActionComposesNothing()
    {
        KeyEditorState state = editorOn("keyed");
        // Before any action, a pick still enables the commit but composes no statement.
        const KeyEditorView view = state.pickKeyFields({"A"}, QString());
        QCOMPARE(*view.commitEnabled, true);
        QVERIFY(!view.statement);
        // A blank memo trims to nothing, so the commit runs nothing.
        QCOMPARE(state.commitStatement(" "), QString());
    }

    void deselectingEveryFieldKeepsTheStatement()
    {
        KeyEditorState state = editorOn("keyed");
        state.chooseAction(KeyAction::PrimaryKey);
        state.pickKeyFields({"A"}, QString());
        // An empty pick leaves the memo unchanged and does not forget the earlier pick: the empty
        // typed name that follows recomposes the key on A.
        const KeyEditorView none = state.pickKeyFields({}, QString());
        QVERIFY(!none.statement);
        QCOMPARE(statementOf(state.typeName(QString())), QString("ALTER TABLE T ADD PRIMARY KEY(A)"));
    }

    // In the key actions a commit runs the memo as edited, upper-cased outside
    // quotes; in the column actions the statement composed, whatever the memo says.
    void commitRuns_data()
    {
        QTest::addColumn<KeyAction>("action");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("runs");
        // The memo is trimmed and upper-cased, except for the double-quoted "pk x", which keeps
        // its case and its blank.
        QTest::newRow("key: memo edited by hand") << KeyAction::PrimaryKey << "  alter table t drop constraint \"pk x\" "
                                                  << "ALTER TABLE T DROP CONSTRAINT \"pk x\"";
        // In the column actions the memo text, here a destructive statement, is ignored in favour
        // of the composed statement.
        QTest::newRow("nullable: the composed statement") << KeyAction::Nullable << "DROP TABLE T"
                                                          << "ALTER TABLE T ALTER C SET NOT NULL";
        QTest::newRow("precision: the composed statement") << KeyAction::Precision << "DROP TABLE T"
                                                           << "ALTER TABLE T ALTER NOTE TYPE VARCHAR(30)";
    }
    void commitRuns()
    {
        QFETCH(KeyAction, action);
        QFETCH(QString, memo);
        QFETCH(QString, runs);
        KeyEditorState state = editorOn("keyed");
        state.chooseAction(action);
        if (action == KeyAction::Nullable) {
            // "c" finds column C regardless of case. C allows NULL, so the switch composed is SET
            // NOT NULL.
            state.pickColumn("c");
        } else if (action == KeyAction::Precision) {
            // Picking a column seeds the size text with its current size, 20. In Precision the
            // typed name serves as the new size.
            QCOMPARE(state.pickColumn("NOTE").sizeText, std::optional<QString>("20"));
            state.typeName("30");
        }
        QCOMPARE(state.commitStatement(memo), runs);
    }

    void columnChangeRefusedOffersNoCommit_data()
    {
        QTest::addColumn<KeyAction>("action");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("note");
        QTest::newRow("a size that is no number") << KeyAction::Precision << "ABC"
                                                  << "The length of NOTE is written in digits, such as 50";
        // Ten is smaller than NOTE's 20. The change is still composed and offered, with a Say note
        // that is not empty.
        QTest::newRow("a smaller size composes and says so") << KeyAction::Precision << "10" << "";
    }
    void columnChangeRefusedOffersNoCommit()
    {
        QFETCH(KeyAction, action);
        QFETCH(QString, size);
        QFETCH(QString, note);
        KeyEditorState state = editorOn("keyed");
        state.chooseAction(action);
        state.pickColumn("NOTE");
        const KeyEditorView view = state.typeName(size);
        QCOMPARE(view.note.kind, KeyNote::Kind::Say);
        if (note.isEmpty()) {
            QCOMPARE(*view.commitEnabled, true);
            QVERIFY(!view.note.text.isEmpty());
        } else {
            QCOMPARE(*view.commitEnabled, false);
            QCOMPARE(view.note.text, note);
            // After a refusal the commit runs nothing, whatever the memo says.
            QCOMPARE(state.commitStatement("ALTER TABLE T DROP NOTE"), QString());
        }
    }

    void nullableSwitchChecksTheDataOnlyWhenNotNullIsSet()
    {
        KeyEditorState state = editorOn("keyed");
        state.chooseAction(KeyAction::Nullable);
        const KeyEditorView set = state.pickColumn("NOTE");
        // NOTE allows NULL, so SET NOT NULL is composed with a NotNull data check on the existing
        // rows.
        QCOMPARE(statementOf(set), QString("ALTER TABLE T ALTER NOTE SET NOT NULL"));
        QCOMPARE(set.note.check.kind, DataCheck::Kind::NotNull);
        const KeyEditorView dropped = state.pickColumn("A");
        // A is required, so DROP NOT NULL is composed. It needs no data check, and only a Say note
        // follows.
        QCOMPARE(statementOf(dropped), QString("ALTER TABLE T ALTER A DROP NOT NULL"));
        QCOMPARE(dropped.note.kind, KeyNote::Kind::Say);
    }
};

QTEST_GUILESS_MAIN(KeyEditorStateTest)
#include "tst_keyeditorstate.moc"
