/*
 * Edits one table's indexes, keys and column properties. The widgets only relay picks: each
 * handler passes the user's choice to m_state, and showView applies the KeyEditorView it returns,
 * where every unset member leaves its widget as it was. The table's field and index definitions
 * come from SQLTbl, which table() points at the session's current connection before each read.
 * Commits go through runCommitted inside a transaction. Column actions then reread the table and
 * stay on it, while the other actions reset the screen and reopen the connection.
 */
#include "schema/ui/TFrmIndexes.h"

#include "journal/ChangeJournal.h"
#include "kit/LineBreak.h"
#include "kit/MaskPassword.h"
#include "kit/ui/TComboBox.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "session/TSQLConnection.h"
#include "session/TableNameRules.h"
#include "session/TTransaction.h"
#include "session/ui/CRTbl.h"
#include "session/ui/StatementNote.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace KeyEditorTexts;

}

TFrmIndexes::TFrmIndexes(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmIndexes"), QStringLiteral("Create/Remove Indexes"))
{
    auto *LblConnData = makeLabel(QStringLiteral("LblConnData"), QStringLiteral("Connection Data"));
    LstConnData = make<TListBox>(QStringLiteral("LstConnData"));
    // Display only: the connection parameters are never edited here.
    LstConnData->setFocusPolicy(Qt::NoFocus);
    LblConnState = makeLabel(QStringLiteral("LblConnState"), QString());
    auto *LblTableNames = makeLabel(QStringLiteral("LblTableNames"), QStringLiteral("Table Names"));
    LstTableNames = make<TListBox>(QStringLiteral("LstTableNames"));
    auto *LblFldNames = makeLabel(QStringLiteral("LblFldNames"), QStringLiteral("Field Names"));
    LstFldNames = make<TListBox>(QStringLiteral("LstFldNames"));
    // Multi-select for key fields; a view can switch it through fieldsMultiSelect.
    LstFldNames->setMultiSelect(true);
    LstFldNames->setEnabled(false);
    auto *LblChooseAction = makeLabel(QStringLiteral("LblChooseAction"), QStringLiteral("Choose Action"));
    CmbActions = make<TComboBox>(QStringLiteral("CmbActions"));
    CmbActions->addItems(keyActionCaptions());
    // No action is chosen until a table is picked, when the combo is enabled.
    CmbActions->setItemIndex(-1);
    CmbActions->setEnabled(false);
    LblChosenAction = makeLabel(QStringLiteral("LblChosenAction"), QString());
    LblChosenAction->setWordWrap(true);
    LblCurrentIndex = makeLabel(QStringLiteral("LblCurrentIndex"), QString());
    LblIndexName = makeLabel(QStringLiteral("LblIndexName"), IndexNameCaption);
    // The name edit and its label stay hidden until a view shows them.
    LblIndexName->hide();
    TxtIndexName = make<TEdit>(QStringLiteral("TxtIndexName"));
    TxtIndexName->hide();
    auto *LblSqlStatement = makeLabel(QStringLiteral("LblSqlStatement"), QStringLiteral("Sql Statement"));
    MmoSql = make<TMemo>(QStringLiteral("MmoSql"));
    m_note = new StatementNote(*this);
    CmdCopySql = makeButton(QStringLiteral("CmdCopySql"), QStringLiteral("Copy SQL to Clipboard"));
    CmdCommit = makeButton(QStringLiteral("CmdCommit"), QStringLiteral("Commit Changes"));
    CmdCommit->setEnabled(false);
    auto *LblTableInfo = makeLabel(QStringLiteral("LblTableInfo"), QStringLiteral("Selected Table Definition"));
    LstTblInfo = make<TListBox>(QStringLiteral("LstTblInfo"));

    // Three columns: connection and tables, fields and action, statement and table definition.
    auto *grid = new QGridLayout(this);
    grid->addWidget(LblConnData, 0, 0);
    grid->addWidget(LstConnData, 1, 0);
    grid->addWidget(LblConnState, 2, 0);
    grid->addWidget(LblTableNames, 3, 0);
    grid->addWidget(LstTableNames, 4, 0, 5, 1);
    grid->addWidget(LblFldNames, 0, 1);
    grid->addWidget(LstFldNames, 1, 1, 2, 1);
    grid->addWidget(LblChooseAction, 3, 1);
    grid->addWidget(CmbActions, 4, 1);
    grid->addWidget(LblChosenAction, 5, 1);
    grid->addWidget(LblCurrentIndex, 6, 1);
    grid->addWidget(LblIndexName, 7, 1);
    grid->addWidget(TxtIndexName, 8, 1);
    grid->addWidget(LblSqlStatement, 0, 2);
    auto *statement = new QVBoxLayout;
    statement->addWidget(MmoSql, 1);
    statement->addWidget(m_note->row());
    grid->addLayout(statement, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdCopySql);
    buttons->addWidget(CmdCommit);
    grid->addLayout(buttons, 2, 2);
    grid->addWidget(LblTableInfo, 3, 2);
    grid->addWidget(LstTblInfo, 4, 2, 5, 1);
    resize(900, 560);

    on(LstTableNames, &TListBox::Click, [this] { LstTableNamesClick(); });
    on(CmbActions, &TComboBox::Change, [this] { CmbActionsChange(); });
    on(LstFldNames, &TListBox::Click, [this] { LstFldNamesClick(); });
    on(TxtIndexName, &TEdit::Change, [this] { TxtIndexNameChange(); });
    on(LstTblInfo, &TListBox::Click, [this] { LstTblInfoClick(); });
    on(CmdCommit, &QPushButton::clicked, [this] { CmdCommitClick(); });
    on(CmdCopySql, &QPushButton::clicked, [this] { CmdCopySqlClick(); });
}

// Callers go through table() rather than SQLTbl before reading from the server, so a replaced
// connection object is picked up.
TSQLTable &TFrmIndexes::table()
{
    // The session may have made a new connection object since the table was picked.
    SQLTbl.SQLConnection = &session().connection();
    return SQLTbl;
}

// Applies only the members the view sets, in a fixed order: the statement and buttons first, then
// the table rows, the field list, the name, the note and the size last.
void TFrmIndexes::showView(const KeyEditorView &view)
{
    if (view.statement)
        MmoSql->setText(*view.statement);
    if (view.commitEnabled)
        CmdCommit->setEnabled(*view.commitEnabled);
    if (view.instructions)
        LblChosenAction->setText(*view.instructions);
    if (view.currentIndex)
        LblCurrentIndex->setText(*view.currentIndex);
    if (view.tableInfo) {
        // The old selection is cleared before the rows are replaced.
        LstTblInfo->clearSelection();
        LstTblInfo->setItems(*view.tableInfo);
    }
    if (view.tableInfoEnabled)
        LstTblInfo->setEnabled(*view.tableInfoEnabled);
    if (view.tableInfoMultiSelect)
        LstTblInfo->setMultiSelect(*view.tableInfoMultiSelect);
    if (view.fieldsEnabled)
        LstFldNames->setEnabled(*view.fieldsEnabled);
    if (view.fieldsMultiSelect)
        LstFldNames->setMultiSelect(*view.fieldsMultiSelect);
    if (view.nameShown)
        TxtIndexName->setVisible(*view.nameShown);
    if (view.nameLabelShown)
        LblIndexName->setVisible(*view.nameLabelShown);
    if (view.nameClearedQuietly)
        TxtIndexName->ClearQuietly();
    // The note kind decides whether the line under the statement is kept, cleared, set to text, or
    // filled by a data or dependents check.
    switch (view.note.kind) {
    case KeyNote::Kind::Keep:
        break;
    case KeyNote::Kind::Clear:
        m_note->clear();
        break;
    case KeyNote::Kind::Say:
        m_note->say(view.note.text);
        break;
    case KeyNote::Kind::Check:
        m_note->check(view.note.check);
        break;
    case KeyNote::Kind::Dependents:
        m_note->dependents(view.note.dependents);
        break;
    }
    if (view.sizeText) {
        // Assigning after a clear always changes the text, so the statement
        // is composed for the current size.
        TxtIndexName->Clear();
        TxtIndexName->setText(*view.sizeText);
    }
}

void TFrmIndexes::FormShow()
{
    // With no open connection only the message is shown; the screen is not reset.
    if (!session().connectionOpen()) {
        messages().showMessage(QStringLiteral("Must open a connection first!"));
        return;
    }
    try {
        LstTableNames->clear();
        LblChosenAction->clear();
        LstFldNames->clear();
        LstFldNames->setEnabled(false);
        LstTableNames->clearSelection();
        CmbActions->setItemIndex(-1);
        CmbActions->setEnabled(false);
        LblCurrentIndex->clear();

        TSQLConnection &connection = *session().SessionConnection;
        QStringList params;
        // Lists each parameter line as it stands, except Password (matched in any letter case),
        // whose value is masked.
        for (int i = 0; i < connection.Params.count(); ++i) {
            const QString name = connection.Params.name(i);
            if (name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
                params << QStringLiteral("Password=") + MaskPassword(connection.Params.value(name));
            else
                params << connection.Params.lines().at(i);
        }
        LstConnData->setItems(params);
        LblConnState->setText(QStringLiteral("Connected"));

        const QStringList tables = connection.GetTableNames();
        // The no-tables line stands in for an empty list, and LstTableNamesClick ignores it.
        LstTableNames->setItems(tables.isEmpty() ? QStringList{NoTables} : tables);
    } catch (const std::exception &) {
        messages().showMessage(QStringLiteral("Must open a connection first!"));
    }
}

void TFrmIndexes::LstTableNamesClick()
{
    if (LstTableNames->count() > 0 && LstTableNames->item(0)->text() == NoTables)
        return;
    const int row = LstTableNames->ItemIndex();
    if (row < 0)
        return;
    // Closed before the new table is named, so nothing of the previous table stays open.
    SQLTbl.Close();
    CmbActions->setItemIndex(-1);
    LblChosenAction->clear();
    const QString tableName = LstTableNames->item(row)->text();
    CmdCommit->setEnabled(false);
    LstTblInfo->setEnabled(false);
    LstFldNames->clearSelection();

    LstFldNames->setItems(CRTbl(context()).FieldsForTable(tableName));
    LblCurrentIndex->clear();
    LstFldNames->setEnabled(true);
    CmbActions->setEnabled(true);
    MmoSql->clear();
    m_note->clear();
    TxtIndexName->ClearQuietly();
    TxtIndexName->hide();
    LblIndexName->hide();
    LstTblInfo->clear();

    m_state.pickTable(tableName, {}, {}); // nothing picked before stays, even when the table cannot be read
    TSQLTable &tbl = table();
    tbl.setTableName(tableName);
    tbl.Refresh(); // keys and columns may have changed since it was last read
    tbl.Open();
    // The second pick replaces the empty one with the definitions just read; if Refresh or Open
    // throws, the empty state remains.
    m_state.pickTable(tbl.TableName(), tbl.FieldDefs(), tbl.IndexDefs());
    LstTblInfo->setItems(m_state.indexRows());
}

void TFrmIndexes::CmbActionsChange()
{
    // Each action starts from no field picked. A field left selected by a
    // column action (a single-selection list keeps its item through a commit)
    // would otherwise show as picked for the key without being in it, and a
    // click meant to pick it would take it away.
    LstFldNames->clearSelection();
    // The combo row is turned into an action, and the returned view sets the instructions,
    // statement and widgets for it.
    showView(m_state.chooseAction(keyActionAt(CmbActions->ItemIndex())));
}

void TFrmIndexes::LstFldNamesClick()
{
    // Column actions take a single clicked field, while key actions take the whole selection plus
    // the typed name.
    if (m_state.columnAction()) {
        // The column actions work on the one field clicked.
        const int row = LstFldNames->ItemIndex();
        if (row >= 0)
            showView(m_state.pickColumn(LstFldNames->item(row)->text()));
        return;
    }
    showView(m_state.pickKeyFields(CRTbl::GetSelectedLst(LstFldNames), TxtIndexName->text()));
}

void TFrmIndexes::TxtIndexNameChange()
{
    // Every change reloads the field list, which drops its selection.
    LstFldNames->setItems(SQLTbl.GetFieldNames());
    const QString name = TxtIndexName->text();
    // Names are held upper-cased; a rewrite sets the text and returns.
    const QString next = nextNameRewrite(name, NameCase::Upper);
    if (next != name) {
        // Runs this handler again for the new text, which carries on from there.
        TxtIndexName->setText(next);
        return;
    }
    // Keeps the cursor at the end after a rewrite.
    TxtIndexName->setCursorPosition(int(name.size()));
    showView(m_state.typeName(name));
}

void TFrmIndexes::LstTblInfoClick()
{
    const int row = LstTblInfo->currentRow();
    if (row < 0)
        return;
    // In the Nullable action a table-info row is used as an index into the field definitions.
    if (m_state.action() == KeyAction::Nullable) {
        // A row's size passes through the name edit, whose change reloads the
        // field list and so takes its selection away; the statement stays.
        const std::vector<FieldDef> &fields = SQLTbl.FieldDefs();
        // The range check skips rows with no matching field.
        if (row < int(fields.size()))
            TxtIndexName->setText(QString::number(fields[size_t(row)].size));
        TxtIndexName->Clear();
        TxtIndexName->hide();
        return;
    }
    // For the other actions the row is handed to the state as an index row.
    showView(m_state.pickIndexRow(row));
}

void TFrmIndexes::runCommitted(const QString &sql)
{
    TSQLConnection &connection = session().connection();
    runJournaled(context().journal, connection, objectName(), sql, [&] {
        // The transaction is kept in the session's slot; a failed statement rolls it back and
        // rethrows so runJournaled sees the error.
        std::unique_ptr<TTransaction> &transaction = session().SessionTransaction;
        transaction = connection.BeginTransaction();
        try {
            connection.ExecuteDirect(sql);
        } catch (...) {
            connection.RollbackFreeAndNil(transaction);
            throw;
        }
        connection.CommitFreeAndNil(transaction); // a failed commit is rolled back
    });
}

void TFrmIndexes::CmdCommitClick()
{
    // The state derives what runs from the memo's text.
    const QString statement = m_state.commitStatement(MmoSql->Text());
    if (m_state.columnAction()) {
        // For a column action an empty statement sends nothing.
        if (statement.isEmpty())
            return;
        runCommitted(statement);
        m_note->clear(); // what it said was about the data before the change
        // The table is reread so the next pick sees the changed columns and keys; the screen stays
        // on the same table and action.
        TSQLTable &tbl = table();
        tbl.Close();
        tbl.Refresh();
        tbl.Open();
        m_state.refreshTable(tbl.FieldDefs(), tbl.IndexDefs());
        showView(m_state.requiredProperties());
        return;
    }

    // Key and index actions reset the screen through FormShow while the connection is still open,
    // then close the table and reopen the connection.
    runCommitted(statement);
    m_note->clear();
    CmdCommit->setEnabled(false);
    CmbActions->setEnabled(false);
    LstFldNames->setEnabled(false);
    FormShow();
    LstFldNames->setEnabled(false);
    SQLTbl.Close();
    TSQLConnection &connection = session().connection();
    connection.Close();
    connection.Open();
    // Brings this window back to the front after the reconnect.
    raise();
    activateWindow();
}

void TFrmIndexes::CmdCopySqlClick()
{
    MmoSql->selectAll();
    // QTextCursor marks line ends in the selected text with U+2029; they are turned into LineBreak
    // before copying, and the selection is left in place.
    context().clipboard->setText(MmoSql->textCursor().selectedText().replace(QChar::ParagraphSeparator, LineBreak));
}
