/*
 * Drives the screen that designs a new table field by field and creates it, or drops a table
 * picked from the list. Every definition lives in m_design (TableDesign), which checks names,
 * composes the CREATE statement and decides whether the add button adds or removes. showDesign
 * copies the design into the grid after each change. FormShow resets every control and reloads the
 * table names, and it runs again after each create or drop. m_pickedTable holds the name last
 * picked from the list: while the name edit still shows that exact text, the typing rules that
 * rewrite a typed name are skipped. Statements go through executeCommitted, which records them in
 * the change journal and runs each in a transaction of its own.
 */
#include "schema/ui/TFrmTables.h"

#include "journal/ChangeJournal.h"
#include "kit/LineBreak.h"
#include "kit/ui/TComboBox.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TStringGrid.h"
#include "session/DbError.h"
#include "session/TSQLQuery.h"
#include "session/TTransaction.h"
#include "session/TableNameRules.h"
#include "session/ui/StatementNote.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace TableDesignTexts;

// Positions in CmbFldType of the two types that take a precision.
constexpr int DecimalPosition = 4;
// These positions follow the order of the items added to CmbFldType in the constructor, where
// DECIMAL is item 4 and VARCHAR is item 12. Reordering that list means changing these values too.
constexpr int VarcharPosition = 12;

// showDesign reads this many cells from each design row, so TableDesign::cells must return at
// least five entries per row.
constexpr int ColumnCount = 5; // name, type, nullability, key mark, precision

}

TFrmTables::TFrmTables(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmTables"), QStringLiteral("Create or Delete Tables"))
{
    LblFieldDefs = makeLabel(QStringLiteral("LblFieldDefs"), QStringLiteral("FieldDefinitions"));
    LblFldDefName = makeLabel(QStringLiteral("LblFldDefName"), QStringLiteral("Field Name"));
    LblFldDefType = makeLabel(QStringLiteral("LblFldDefType"), QStringLiteral("Field Type"));
    LblFldDefNullable = makeLabel(QStringLiteral("LblFldDefNullable"), QStringLiteral("Nullable"));
    LblFldDefPK = makeLabel(QStringLiteral("LblFldDefPK"), QStringLiteral("Primary Key"));
    LblPrec = makeLabel(QStringLiteral("LblPrec"), QStringLiteral("Precision"));
    // The grid starts with a single row: the empty row that stands for the next definition.
    StrGrdFldDefs = make<TStringGrid>(QStringLiteral("StrGrdFldDefs"), int(ColumnCount), 1);
    StrGrdFldDefs->horizontalHeader()->hide(); // the labels above stand for the column titles
    StrGrdFldDefs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StrGrdFldDefs->setMinimumSize(460, 180);
    LblFldDefErr = makeLabel(QStringLiteral("LblFldDefErr"), QString());
    LblFldName = makeLabel(QStringLiteral("LblFldName"), QStringLiteral("Field Name"));
    TxtFldName = make<TEdit>(QStringLiteral("TxtFldName"));
    LblFldType = makeLabel(QStringLiteral("LblFldType"), QStringLiteral("Field Data Type"));
    CmbFldType = make<TComboBox>(QStringLiteral("CmbFldType"));
    CmbFldType->addItems({"BIGINT", "BLOB", "CHAR", "DATE", "DECIMAL", "DOUBLE PRECISION", "FLOAT", "INTEGER",
                          "NUMERIC", "SMALLINT", "TIME", "TIMESTAMP", "VARCHAR"});
    // No type starts out chosen, so the precision controls stay hidden until CmbFldTypeChange
    // picks DECIMAL or VARCHAR.
    CmbFldType->setItemIndex(-1);
    ChkNullable = make<QCheckBox>(QStringLiteral("ChkNullable"), QStringLiteral("Nullable"));
    ChkPK = make<QCheckBox>(QStringLiteral("ChkPK"), QStringLiteral("Primary Key"));
    LblPrecision = makeLabel(QStringLiteral("LblPrecision"), QStringLiteral("Precision"));
    LblPrecision->hide();
    TxtPrecision = make<TEdit>(QStringLiteral("TxtPrecision"));
    TxtPrecision->hide();
    // The key-name controls stay hidden until a key field exists and "Primary Key" is ticked.
    LblPKName = makeLabel(QStringLiteral("LblPKName"), QStringLiteral("Enter Primary Key Name (Optional)"));
    LblPKName->hide();
    TxtPKName = make<TEdit>(QStringLiteral("TxtPKName"));
    TxtPKName->hide();
    // The caption starts as AddMode. From then on showDesign and StrGrdFldDefsClick take it from
    // m_design.caption().
    CmdAddRemDef = makeButton(QStringLiteral("CmdAddRemDef"), AddMode);
    // The button stays disabled until TxtFldNameChange finds the field name acceptable.
    CmdAddRemDef->setEnabled(false);

    LblExistingTables = makeLabel(QStringLiteral("LblExistingTables"), QStringLiteral("Existing Tables"));
    LstTableNames = make<TListBox>(QStringLiteral("LstTableNames"));
    CmdRemoveTable = makeButton(QStringLiteral("CmdRemoveTable"), QStringLiteral("Remove Table"));
    CmdRemoveTable->setEnabled(false);
    LblConnectionState = makeLabel(QStringLiteral("LblConnectionState"), QString());
    LblEnterTableName = makeLabel(
        QStringLiteral("LblEnterTableName"),
        QStringLiteral("Enter table name bellow and click the 'Create Table' button to create a table"));
    LblEnterTableName->setWordWrap(true);
    TxtTableName = make<TEdit>(QStringLiteral("TxtTableName"));
    CmdCreateTable = makeButton(QStringLiteral("CmdCreateTable"), QStringLiteral("Create Table"));
    CmdCreateTable->setEnabled(false);
    CmdViewSql = makeButton(QStringLiteral("CmdViewSql"), QStringLiteral("View Sql Statement"));
    CmdViewSql->setEnabled(false);
    MmoSqlStatement = make<TMemo>(QStringLiteral("MmoSqlStatement"));
    CmdCopySql = makeButton(QStringLiteral("CmdCopySql"), QStringLiteral("Copy SQL to Clipboard"));
    m_note = new StatementNote(*this);

    auto *design = new QVBoxLayout;
    design->addWidget(LblFieldDefs);
    auto *titles = new QHBoxLayout;
    for (QLabel *title : {LblFldDefName, LblFldDefType, LblFldDefNullable, LblFldDefPK, LblPrec})
        titles->addWidget(title, 1);
    design->addLayout(titles);
    design->addWidget(StrGrdFldDefs, 1);
    design->addWidget(LblFldDefErr);
    auto *inputs = new QGridLayout;
    inputs->addWidget(LblFldName, 0, 0);
    inputs->addWidget(TxtFldName, 0, 1);
    inputs->addWidget(LblFldType, 1, 0);
    inputs->addWidget(CmbFldType, 1, 1);
    auto *checks = new QHBoxLayout;
    checks->addWidget(ChkNullable);
    checks->addWidget(ChkPK);
    checks->addStretch();
    inputs->addLayout(checks, 2, 1);
    inputs->addWidget(LblPrecision, 3, 0);
    inputs->addWidget(TxtPrecision, 3, 1);
    inputs->addWidget(LblPKName, 4, 0);
    inputs->addWidget(TxtPKName, 4, 1);
    inputs->addWidget(CmdAddRemDef, 5, 1);
    design->addLayout(inputs);

    auto *tables = new QVBoxLayout;
    tables->addWidget(LblExistingTables);
    tables->addWidget(LstTableNames, 1);
    tables->addWidget(CmdRemoveTable);
    tables->addWidget(LblConnectionState);
    tables->addWidget(LblEnterTableName);
    tables->addWidget(TxtTableName);
    auto *commands = new QHBoxLayout;
    commands->addWidget(CmdCreateTable);
    commands->addWidget(CmdViewSql);
    tables->addLayout(commands);
    tables->addWidget(MmoSqlStatement, 1);
    tables->addWidget(m_note->row());
    tables->addWidget(CmdCopySql);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(design, 3);
    layout->addLayout(tables, 2);
    resize(900, 560);

    on(TxtTableName, &TEdit::Change, [this] { TxtTableNameChange(); });
    on(TxtFldName, &TEdit::Change, [this] { TxtFldNameChange(); });
    // Editing the precision re-runs the field-name check, so the add button and the warning are
    // refreshed from the name as it stands.
    on(TxtPrecision, &TEdit::Change, [this] { TxtFldNameChange(); });
    on(CmbFldType, &TComboBox::Change, [this] { CmbFldTypeChange(); });
    on(ChkPK, &QCheckBox::clicked, [this] { ChkPKClick(); });
    on(CmdAddRemDef, &QPushButton::clicked, [this] { CmdAddRemDefClick(); });
    // The grid's Click carries a column and a row, so it is connected directly here, with the
    // handler wrapped in guarded by hand.
    connect(StrGrdFldDefs, &TStringGrid::Click, this,
            [this](int column, int row) { guarded([=, this] { StrGrdFldDefsClick(column, row); }); });
    on(LstTableNames, &TListBox::Click, [this] { LstTableNamesClick(); });
    on(CmdViewSql, &QPushButton::clicked, [this] { CmdViewSqlClick(); });
    on(CmdCreateTable, &QPushButton::clicked, [this] { CmdCreateTablClick(); });
    on(CmdRemoveTable, &QPushButton::clicked, [this] { CmdRemoveTableClick(); });
    on(CmdCopySql, &QPushButton::clicked, [this] { CmdCopySqlClick(); });
}

void TFrmTables::showDesign()
{
    // One row per definition and the empty row that stands for the next one.
    StrGrdFldDefs->clearContents();
    // For example, three definitions give four rows, the last one empty. clearContents runs first
    // so that cells left from a longer design do not linger.
    StrGrdFldDefs->setRowCount(m_design.count() + 1);
    for (int row = 0; row < m_design.count(); ++row) {
        const QStringList cells = m_design.cells(row);
        for (int column = 0; column < ColumnCount; ++column)
            StrGrdFldDefs->setCells(column, row, cells.at(column));
    }
    CmdAddRemDef->setText(m_design.caption());
}

QString TFrmTables::composeFromDesign()
{
    // Only a key name that is not empty is trimmed and tidied. The tidied text is written back, so
    // the edit shows exactly the name that goes into the statement.
    if (!TxtPKName->text().isEmpty()) {
        TxtPKName->setText(TxtPKName->text().trimmed());
        TxtPKName->setText(tidyName(TxtPKName->text()));
    }
    return m_design.createStatement(TxtTableName->text(), TxtPKName->text());
}

void TFrmTables::executeCommitted(const QString &sql)
{
    TSQLConnection &connection = session().connection();
    // The statement is journaled under this screen's object name, and runJournaled receives the
    // work that runs it.
    runJournaled(context().journal, connection, objectName(), sql, [&] {
        TSQLQuery query(&connection);
        query.SQL = sql;
        auto transaction = connection.BeginTransaction();
        try {
            query.ExecSQL();
        } catch (...) {
            // The shared connection must not keep a transaction that later statements would join.
            connection.RollbackFreeAndNil(transaction);
            // The error is rethrown so the caller stops: a create or drop that fails never reaches
            // the FormShow that would reset the screen.
            throw;
        }
        connection.CommitFreeAndNil(transaction); // a failed commit is rolled back before it throws
    });
}

void TFrmTables::FormShow()
{
    LblConnectionState->clear();
    TxtTableName->setEnabled(true);
    // Every input is put back to its first state: no type, empty names, both boxes unticked,
    // precision hidden.
    CmbFldType->setItemIndex(-1);
    TxtFldName->Clear();
    TxtTableName->Clear();
    CmbFldType->setEnabled(true);
    TxtFldName->setEnabled(true);
    LblFldDefErr->clear();
    ChkNullable->setChecked(false);
    ChkPK->setChecked(false);
    TxtPrecision->Clear();
    TxtPrecision->hide();
    LblPrecision->hide();

    // Clearing the design and redrawing leaves the grid with only the empty row for the next
    // definition.
    m_design.clear();
    showDesign();
    TxtPKName->hide();
    LblPKName->hide();
    CmdRemoveTable->setEnabled(false);
    TxtPKName->Clear();
    m_note->clear();

    QStringList names;
    try {
        // A missing connection is thrown as a DbError, so it goes down the same path as a
        // GetTableNames call that fails.
        if (!session().SessionConnection)
            throw DbError(QStringLiteral("No connection has been made"));
        names = session().SessionConnection->GetTableNames();
    } catch (const DbError &) {
        messages().showMessage(QStringLiteral("Must open a connection first!"));
        LblConnectionState->setText(QStringLiteral("Either you have not chosen to Create/Open") + LineBreak +
                                    QStringLiteral("a connection or there is a network error!"));
        // Tables of a connection that cannot be used are not offered for dropping.
        LstTableNames->clear();
        // Without a usable connection the name and type inputs are disabled, and the return skips
        // the focus and the list fill below.
        TxtTableName->setEnabled(false);
        TxtFldName->setEnabled(false);
        CmbFldType->setEnabled(false);
        return;
    }
    TxtFldName->setFocus();
    if (!names.isEmpty()) {
        LstTableNames->setItems(names);
    } else {
        LstTableNames->clear();
        LblConnectionState->setText(QStringLiteral("No Tables associated with current connection!"));
    }
}

void TFrmTables::TxtTableNameChange()
{
    const QString typed = TxtTableName->text();
    // A name picked from the list stands as the database holds it: the typing
    // rules would turn "My Table" into the name of another table.
    if (typed != m_pickedTable) {
        // Once the text differs from the picked name, the pick is forgotten. The typing rules then
        // apply even if the user types the same name back.
        m_pickedTable.clear();
        // If the rules change the text, setText re-enters this handler with the new text. The
        // return makes the rest of the handler run only once, on the final text.
        const QString rewritten = nextNameRewrite(typed);
        if (rewritten != typed) {
            TxtTableName->setText(rewritten); // runs this handler again on the new text
            TxtTableName->end(false);
            return;
        }
    }

    MmoSqlStatement->setText(QString());
    const QString name = TxtTableName->text();
    // A blank name skips the lookup and counts as not listed. A non-negative result marks the
    // typed name as one of the listed tables.
    const int listed = name.trimmed().isEmpty() ? -1 : LstTableNames->selectText(name);
    const TableNameCheck check = m_design.checkTableName(name, listed >= 0);
    CmdCreateTable->setEnabled(check.createEnabled);
    // Remove and the state line change only when the check has decided them; otherwise they keep
    // what they showed.
    if (check.removeEnabled)
        CmdRemoveTable->setEnabled(*check.removeEnabled);
    if (check.state)
        LblConnectionState->setText(*check.state);
    // When the check leaves Remove undecided, no dependents are shown.
    if (!check.removeEnabled) {
        m_note->clear();
        return;
    }
    // For example, typing the exact name of a listed table finds it here, and the note lists what
    // depends on that table.
    if (listed >= 0) {
        // "Remove Table" drops the table chosen now: say what stands on it.
        m_note->dependents(DependencyCheck::dropTable(LstTableNames->item(listed)->text()));
        return;
    }
    m_note->clear();
    // No table is chosen any more; the list stays multi-select until one is picked.
    LstTableNames->setMultiSelect(false);
    LstTableNames->clearSelection();
    LstTableNames->setMultiSelect(true);
}

void TFrmTables::TxtFldNameChange()
{
    // A warning is written only when the check returns one, so an earlier warning stays on the
    // label otherwise.
    const FieldNameCheck check = m_design.checkFieldName(TxtFldName->text());
    CmdAddRemDef->setEnabled(check.addEnabled);
    if (check.warning)
        LblFldDefErr->setText(*check.warning);
}

void TFrmTables::CmbFldTypeChange()
{
    const int position = CmbFldType->ItemIndex();
    if (position == DecimalPosition || position == VarcharPosition) {
        TxtPrecision->show();
        LblPrecision->show();
        TxtPrecision->setFocus();
        // "10,4" for DECIMAL and "35" for VARCHAR are filled in on every type change, replacing
        // whatever was typed. Setting the text also fires TxtPrecision's change handler.
        TxtPrecision->setText(position == DecimalPosition ? QStringLiteral("10,4") : QStringLiteral("35"));
    } else {
        TxtPrecision->hide();
        LblPrecision->hide();
    }
}

void TFrmTables::ChkPKClick()
{
    // The key-name edit appears only when the design already has a key field and the box is
    // ticked. Unticking the box does not hide it.
    if (m_design.hasKeyField() && ChkPK->isChecked())
        TxtPKName->show();
}

void TFrmTables::StrGrdFldDefsClick(int, int row)
{
    // The clicked column is ignored. The design decides from the row alone whether the button now
    // adds or removes, and the caption follows.
    m_design.clickRow(row);
    CmdAddRemDef->setText(m_design.caption());
}

void TFrmTables::CmdAddRemDefClick()
{
    // The field name is trimmed and then tidied, and both results are written back before the
    // design reads it.
    TxtFldName->setText(TxtFldName->text().trimmed());
    TxtFldName->setText(tidyName(TxtFldName->text()));

    if (m_design.mode() == TableDesign::Mode::Add) {
        const FieldInput input{TxtFldName->text(), CmbFldType->Text().trimmed(), ChkNullable->isChecked(),
                               ChkPK->isChecked(), TxtPrecision->text()};
        // add returns the reasons a definition is refused, empty when it is accepted. The reasons
        // are shown together, one per line, and the grid is not redrawn.
        const QStringList problem = m_design.add(input);
        if (!problem.isEmpty()) {
            messages().showMessage(problem.join(LineBreak));
            return;
        }
        showDesign();
        if (m_design.hasKeyField() && ChkPK->isChecked()) {
            TxtPKName->show();
            LblPKName->show();
        }
    } else {
        // Remove mode drops the last definition, whichever row was clicked.
        m_design.removeLast();
        showDesign();
        // When the design becomes empty, the key name and both boxes are reset for a fresh start.
        if (m_design.count() == 0) {
            TxtPKName->hide();
            LblPKName->hide();
            TxtPKName->Clear();
            ChkPK->setChecked(false);
            ChkNullable->setChecked(false);
        }
    }

    // Both buttons follow whether the design can produce a statement.
    CmdCreateTable->setEnabled(m_design.statementOffered());
    CmdViewSql->setEnabled(m_design.statementOffered());
}

void TFrmTables::LstTableNamesClick()
{
    QListWidgetItem *picked = LstTableNames->currentItem();
    if (!picked)
        return;
    // The pick is stored before setText. That way TxtTableNameChange sees the typed text equal to
    // m_pickedTable and leaves the name exactly as listed.
    m_pickedTable = picked->text();
    TxtTableName->setText(picked->text());
    CmdRemoveTable->setEnabled(true);
    CmdCreateTable->setEnabled(false);
    CmdViewSql->setEnabled(true);
    MmoSqlStatement->setText(QString());
    // Turning off multi-select after a pick lets a later click replace the selection instead of
    // adding to it.
    LstTableNames->setMultiSelect(false);
}

void TFrmTables::CmdViewSqlClick()
{
    // A typed name is upper-cased in ASCII, trimmed and tidied. A picked name is left exactly as
    // the database holds it.
    if (TxtTableName->text() != m_pickedTable) {
        TxtTableName->setText(upperCaseAscii(TxtTableName->text().trimmed()));
        TxtTableName->setText(tidyName(TxtTableName->text()));
    }
    // An enabled Remove means a listed table is chosen, so the memo shows its DROP statement
    // instead of the design's CREATE.
    if (CmdRemoveTable->isEnabled()) {
        MmoSqlStatement->setText(dropStatement());
        return;
    }
    MmoSqlStatement->setText(composeFromDesign());
}

QString TFrmTables::dropStatement() const
{
    // The table the list shows as chosen, whether picked or found by the typed
    // name; without one, the typed name as the server reads it unquoted.
    const QList<QListWidgetItem *> chosen = LstTableNames->selectedItems();
    const QString typed = TxtTableName->text();
    // With no single selected item, the typed name is upper-cased: "orders" becomes ORDERS.
    const QString listed = chosen.size() == 1 ? chosen.first()->text() : upperCaseAscii(typed);
    // The typed text goes in as the second argument only when it differs from the listed name;
    // otherwise that argument is empty.
    return composeDropTable(listed, typed == listed ? QString() : typed);
}

void TFrmTables::CmdCreateTablClick()
{
    // Unlike CmdViewSqlClick, this only trims and tidies the name, without upper-casing it.
    TxtTableName->setText(TxtTableName->text().trimmed());
    TxtTableName->setText(tidyName(TxtTableName->text()));

    const QString sql = composeFromDesign();
    // The names are read only for a design that could be created.
    const QStringList existing = m_design.statementOffered() ? session().connection().GetTableNames() : QStringList();
    // A refusal stops the create. When marked so, its message also goes to the state line as well
    // as to the message box.
    if (const auto refusal = m_design.createRefusal(TxtTableName->text(), existing)) {
        if (refusal->alsoInStateLine)
            LblConnectionState->setText(refusal->message);
        messages().showMessage(refusal->message);
        return;
    }
    // If the statement fails, the exception leaves the handler here, so the reset below does not
    // run.
    executeCommitted(sql);

    TxtPKName->hide();
    LblPKName->hide();
    CmdCreateTable->setEnabled(false);
    // FormShow clears the design and reloads the list, so the new table is listed.
    FormShow();
}

void TFrmTables::CmdRemoveTableClick()
{
    // Only a typed name is trimmed. A picked name stays as listed, so dropStatement still matches
    // it.
    if (TxtTableName->text() != m_pickedTable)
        TxtTableName->setText(TxtTableName->text().trimmed());
    executeCommitted(dropStatement());
    CmdRemoveTable->setEnabled(false);
    CmdCreateTable->setEnabled(true);
    // Reloading drops the removed table from the list.
    FormShow();
}

void TFrmTables::CmdCopySqlClick()
{
    // Selecting all shows what is being copied. An empty memo copies nothing, so the clipboard
    // keeps what it held.
    MmoSqlStatement->selectAll();
    const QString text = MmoSqlStatement->Text();
    if (!text.isEmpty())
        context().clipboard->setText(text);
}
