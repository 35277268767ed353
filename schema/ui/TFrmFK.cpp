/*
 * Builds and commits the statements that add a one-field foreign key or drop an existing one.
 * Picks move left to right: a source table fills its fields and lists its foreign keys, a source
 * field fills the destination tables, a destination table fills its fields, and a destination
 * field enables the rules and the name and composes the statement. Picking an existing key
 * switches to removal instead. The commit button's caption is read back by BuildForeignKeySQL
 * along with the name and the rules, so the caption must be set before the statement is composed.
 * Commit runs the memo's text through the change journal.
 */
#include "schema/ui/TFrmFK.h"

#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "journal/ChangeJournal.h"
#include "kit/LineBreak.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "schema/ForeignKeyCatalog.h"
#include "schema/ForeignKeyStatements.h"
#include "session/TSQLQuery.h"
#include "session/TableNameRules.h"
#include "session/ui/CRTbl.h"
#include "session/ui/StatementNote.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Shown alone in the source list when the connection has no tables; LstTblSrcClick ignores clicks
// while it is there.
const QString NoTables = QStringLiteral("Current connection has no tables to alter");

// Gives an empty string when nothing is selected, so callers test isEmpty rather than the row.
QString selectedItem(const TListBox *list)
{
    const int row = list->ItemIndex();
    return row < 0 ? QString() : list->item(row)->text();
}

// Used for the lists further along the chain, which stay unusable until the pick before them is
// made again.
void emptyAndDisable(TListBox *list)
{
    list->clear();
    list->setEnabled(false);
}

}

TFrmFK::TFrmFK(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmFK"), QStringLiteral("Create or Remove Foriegn Keys"))
{
    // Both rule groups get the same three captions; their selected text goes into the statement as
    // written.
    const QStringList rules = {QStringLiteral("CASCADE"), QStringLiteral("SET DEFAULT"), QStringLiteral("SET NULL")};
    LstTblSrc = make<TListBox>(QStringLiteral("LstTblSrc"));
    LstFldSrc = make<TListBox>(QStringLiteral("LstFldSrc"));
    LstTblDest = make<TListBox>(QStringLiteral("LstTblDest"));
    LstFldDest = make<TListBox>(QStringLiteral("LstFldDest"));
    LstExistingKeys = make<TListBox>(QStringLiteral("LstExistingKeys"));
    RGOnDelete = make<TRadioGroup>(QStringLiteral("RGOnDelete"), QStringLiteral("Delete Action"), rules);
    RGOnUpdate = make<TRadioGroup>(QStringLiteral("RGOnUpdate"), QStringLiteral("Update Action"), rules);
    TxtFKName = make<TEdit>(QStringLiteral("TxtFKName"));
    MmoSqlStatement = make<TMemo>(QStringLiteral("MmoSqlStatement"));
    CmdCopyText = makeButton(QStringLiteral("CmdCopyText"), QStringLiteral("Copy SQL to Clipboard"));
    CmdCommit = makeButton(QStringLiteral("CmdCommit"), ForeignKeyNeutralMode);
    m_note = new StatementNote(*this);

    // Only the source table list starts usable; each handler enables the next step.
    LstFldSrc->setEnabled(false);
    LstTblDest->setEnabled(false);
    LstFldDest->setEnabled(false);
    RGOnDelete->setEnabled(false);
    RGOnUpdate->setEnabled(false);
    TxtFKName->setEnabled(false);
    CmdCommit->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(makeLabel(QStringLiteral("LblSrcTables"), QStringLiteral("Select Source Table For Foreign Key")), 0, 0);
    layout->addWidget(makeLabel(QStringLiteral("LblSrcFields"), QStringLiteral("Select Source Field For Foreign Key")), 0, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblDestTables"), QStringLiteral("Select Destination Table For Foreign Key")), 0, 2);
    layout->addWidget(makeLabel(QStringLiteral("LblDestFields"), QStringLiteral("Select Destination Field For Foreign Key")), 0, 3);
    layout->addWidget(LstTblSrc, 1, 0);
    layout->addWidget(LstFldSrc, 1, 1);
    layout->addWidget(LstTblDest, 1, 2);
    layout->addWidget(LstFldDest, 1, 3);
    layout->addWidget(makeLabel(QStringLiteral("LblExistingKeys"), QStringLiteral("Existing Keys For Selected Source Table")), 2, 0, 1, 2);
    layout->addWidget(makeLabel(QStringLiteral("LblExistingKeysInstructions"), QStringLiteral("Select Keys Here For Deletion")), 3, 0, 1, 2);
    layout->addWidget(LstExistingKeys, 4, 0, 3, 2);
    layout->addWidget(RGOnDelete, 2, 2, 3, 1);
    layout->addWidget(RGOnUpdate, 2, 3, 3, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblFKName"), QStringLiteral("Enter Foreign Key Name Here")), 5, 2, 1, 2);
    layout->addWidget(TxtFKName, 6, 2, 1, 2);
    layout->addWidget(makeLabel(QStringLiteral("LblSqlStatement"), QStringLiteral("Proposed SQL Statement")), 7, 0, 1, 4);
    layout->addWidget(MmoSqlStatement, 8, 0, 1, 4);
    layout->addWidget(m_note->row(), 9, 0, 1, 4);
    layout->addWidget(CmdCopyText, 10, 0);
    layout->addWidget(CmdCommit, 10, 3);

    on(LstTblSrc, &TListBox::Click, [this] { LstTblSrcClick(); });
    on(LstFldSrc, &TListBox::Click, [this] { LstFldSrcClick(); });
    on(LstTblDest, &TListBox::Click, [this] { LstTblDestClick(); });
    on(LstFldDest, &TListBox::Click, [this] { LstFldDestClick(); });
    on(LstExistingKeys, &TListBox::Click, [this] { LstExistingKeysClick(); });
    on(RGOnDelete, &TRadioGroup::Click, [this] { RGOnDeleteClick(); });
    on(RGOnUpdate, &TRadioGroup::Click, [this] { RGOnUpdateClick(); });
    on(TxtFKName, &TEdit::Change, [this] { TxtFKNameChange(); });
    on(CmdCopyText, &QPushButton::clicked, [this] { CmdCopyTextClick(); });
    on(CmdCommit, &QPushButton::clicked, [this] { CmdCommitClick(); });
}

QString TFrmFK::BuildForeignKeySQL(const QString &sourceTable, const QString &sourceField,
                                   const QString &destinationTable, const QString &destination) const
{
    // Caption, name and rules are read at call time: LstExistingKeysClick sets the remove caption
    // first, so the same call composes a drop.
    const ForeignKeyChoices choices{CmdCommit->text(), TxtFKName->text(), RGOnDelete->selectedText(),
                                    RGOnUpdate->selectedText()};
    return ::BuildForeignKeySQL(choices, sourceTable, sourceField, destinationTable, destination);
}

bool TFrmFK::chainSelected() const
{
    // All four lists must have a selection before a statement is recomposed from them.
    return LstTblSrc->ItemIndex() >= 0 && LstFldSrc->ItemIndex() >= 0 && LstTblDest->ItemIndex() >= 0
        && LstFldDest->ItemIndex() >= 0;
}

void TFrmFK::composeFromSelection()
{
    MmoSqlStatement->setText(BuildForeignKeySQL(selectedItem(LstTblSrc), selectedItem(LstFldSrc),
                                                selectedItem(LstTblDest), selectedItem(LstFldDest)));
}

QString TFrmFK::statementText() const
{
    return MmoSqlStatement->Text();
}

void TFrmFK::showLines(const QString &first, const QString &second)
{
    messages().showMessage(first + LineBreak + second);
}

void TFrmFK::FormShow()
{
    // Without a session connection the screen keeps whatever it showed before.
    if (!session().SessionConnection) {
        showLines(QStringLiteral("Must select connection data first before you can"),
                  QStringLiteral("add or remove any index information"));
        return;
    }
    // Resets every step, so a reopened screen starts again from the source table.
    LstTblSrc->clear();
    LstFldSrc->clear();
    TxtFKName->setEnabled(false);
    TxtFKName->Clear();
    MmoSqlStatement->setText(QString());
    RGOnDelete->setItemIndex(0);
    RGOnUpdate->setItemIndex(0);
    RGOnDelete->setEnabled(false);
    RGOnUpdate->setEnabled(false);
    CmdCommit->setText(ForeignKeyNeutralMode);
    CmdCommit->setEnabled(false);
    LstFldSrc->setEnabled(false);
    emptyAndDisable(LstTblDest);
    emptyAndDisable(LstFldDest);
    LstExistingKeys->clear();
    LstTblSrc->setItemIndex(-1);
    m_note->clear();

    // Kept so the destination list can be filled later without asking the connection again.
    FkTableNames = session().connection().GetTableNames();
    LstTblSrc->setItems(FkTableNames.isEmpty() ? QStringList{NoTables} : FkTableNames);
}

void TFrmFK::LstTblSrcClick()
{
    // A click on the no-tables line does nothing.
    if (LstTblSrc->count() > 0 && LstTblSrc->item(0)->text() == NoTables)
        return;
    // Source and destination must differ, so a foreign key needs at least two tables.
    if (LstTblSrc->count() < 2) {
        showLines(QStringLiteral("Must have two or more tables"), QStringLiteral("in order to create a foreign key"));
        return;
    }
    const QString table = selectedItem(LstTblSrc);
    if (table.isEmpty())
        return;
    // Emptied first, so a table whose fields cannot be read leaves no fields
    // of the table picked before.
    LstFldSrc->clear();
    LstFldSrc->setItems(CRTbl(context()).FieldsForTable(table));
    // An empty field list is taken as a failed read; the rest of the screen, the key list and
    // m_keysTable stay as they were.
    if (LstFldSrc->count() == 0) {
        showLines(QStringLiteral("Network Error!"), QStringLiteral("Re-open connection and try again"));
        return;
    }

    CmdCommit->setText(ForeignKeyNeutralMode);
    LstFldSrc->setEnabled(true);
    emptyAndDisable(LstTblDest);
    emptyAndDisable(LstFldDest);
    RGOnDelete->setEnabled(false);
    RGOnUpdate->setEnabled(false);
    LstExistingKeys->clear();
    TxtFKName->setEnabled(false);
    TxtFKName->Clear();
    MmoSqlStatement->setText(QString());
    m_note->clear();

    // referencedTables is paired with constraintNames by index; value(i) gives an empty name when
    // it is shorter.
    const ForeignKeyListing listing = readForeignKeys(session().connection(), table);
    FkConstraintNames = listing.constraintNames;
    // Set only after a successful field read, which keeps the drop's table matched to the listed
    // keys.
    m_keysTable = table;
    for (int i = 0; i < FkConstraintNames.size(); ++i)
        LstExistingKeys->addItem(foreignKeyRow(FkConstraintNames[i], listing.referencedTables.value(i)));
}

void TFrmFK::LstFldSrcClick()
{
    CmdCommit->setText(ForeignKeyNeutralMode);
    CmdCommit->setEnabled(false);
    LstTblDest->setEnabled(true);
    // The full list, source table included; LstTblDestClick refuses a destination that matches the
    // source.
    LstTblDest->setItems(FkTableNames);
    emptyAndDisable(LstFldDest);
    MmoSqlStatement->setText(QString());
    m_note->clear();
    RGOnDelete->setEnabled(false);
    RGOnUpdate->setEnabled(false);
    TxtFKName->setEnabled(false);
    TxtFKName->Clear();
}

void TFrmFK::LstTblDestClick()
{
    m_note->clear();
    const QString destination = selectedItem(LstTblDest);
    // Compared by text: choosing the source table again empties and disables the destination
    // fields.
    if (selectedItem(LstTblSrc) == destination) {
        showLines(QStringLiteral("Source and destination tables can not be the same!"),
                  QStringLiteral("Choose a different source or destination table"));
        emptyAndDisable(LstFldDest);
    } else {
        LstFldDest->clear();
        LstFldDest->setEnabled(true);
        TxtFKName->Clear();
        TxtFKName->setEnabled(false);
        LstFldDest->setItems(CRTbl(context()).FieldsForTable(destination));
        MmoSqlStatement->setText(QString());
        // The caption switches to create, but commit waits until a name is typed.
        CmdCommit->setText(ForeignKeyCreateMode);
        CmdCommit->setEnabled(false);
    }
    RGOnDelete->setEnabled(false);
    RGOnUpdate->setEnabled(false);
}

void TFrmFK::LstFldDestClick()
{
    RGOnDelete->setEnabled(true);
    RGOnUpdate->setEnabled(true);
    TxtFKName->Clear();
    CmdCommit->setText(ForeignKeyCreateMode);
    CmdCommit->setEnabled(false);

    const QString sourceTable = selectedItem(LstTblSrc);
    const QString sourceField = selectedItem(LstFldSrc);
    const QString destinationTable = selectedItem(LstTblDest);
    const QString destinationField = selectedItem(LstFldDest);
    TSQLConnection &connection = session().connection();
    // Both kinds are probed before composing and compared further down to decide whether a name
    // may be typed.
    const FieldKind sourceKind = probeFieldKind(connection, sourceTable, sourceField);
    const FieldKind destinationKind = probeFieldKind(connection, destinationTable, destinationField);

    MmoSqlStatement->setText(BuildForeignKeySQL(sourceTable, sourceField, destinationTable, destinationField));
    // A field that is no key is refused whatever the data.
    if (!m_note->dependents(DependencyCheck::foreignKey(destinationTable, {destinationField}))) {
        // Looks for source rows whose field value has no matching destination row.
        DataCheck check;
        check.kind = DataCheck::Kind::Orphans;
        check.table = sourceTable;
        check.fields = {sourceField};
        check.parentTable = destinationTable;
        check.parentFields = {destinationField};
        m_note->check(check);
    }
    // With a kind mismatch the name edit stays disabled, so typing cannot enable commit here.
    if (sourceKind == destinationKind) {
        TxtFKName->setEnabled(true);
    } else {
        showLines(QStringLiteral("Source and destination fields"), QStringLiteral("must have same data type!"));
        TxtFKName->setEnabled(false);
    }
    // The composed statement is shown but cannot be edited from here.
    MmoSqlStatement->setEnabled(false);
}

// Before all four lists are picked a rule click only sets the caption and enables the name; the
// statement is composed later.
void TFrmFK::ruleClicked()
{
    CmdCommit->setText(ForeignKeyCreateMode);
    TxtFKName->setEnabled(true);
    if (chainSelected())
        composeFromSelection();
}

void TFrmFK::RGOnDeleteClick()
{
    ruleClicked();
}

void TFrmFK::RGOnUpdateClick()
{
    ruleClicked();
}

void TFrmFK::TxtFKNameChange()
{
    const QString name = TxtFKName->text();
    // nextNameRewrite returns the text the edit should hold; an equal result means the name is
    // accepted as typed.
    const QString next = nextNameRewrite(name);
    if (next != name) {
        // The rewrite runs this handler again, which carries on from there.
        if (next.isEmpty())
            TxtFKName->Clear();
        else
            TxtFKName->setText(next);
        return;
    }
    // Keeps the cursor at the end after rewrites.
    TxtFKName->setCursorPosition(int(name.size()));
    // Commit is enabled with a full chain and then disabled again if the name is empty, so it
    // needs both.
    if (chainSelected()) {
        composeFromSelection();
        CmdCommit->setEnabled(true);
    }
    if (TxtFKName->text().isEmpty())
        CmdCommit->setEnabled(false);
}

void TFrmFK::LstExistingKeysClick()
{
    RGOnDelete->setEnabled(false);
    RGOnUpdate->setEnabled(false);
    emptyAndDisable(LstTblDest);
    emptyAndDisable(LstFldDest);
    TxtFKName->setEnabled(false);
    TxtFKName->Clear();
    CmdCommit->setText(ForeignKeyRemoveMode);
    m_note->clear();

    // The range check skips a row that has no constraint name.
    const int row = LstExistingKeys->ItemIndex();
    if (row < 0 || row >= FkConstraintNames.size())
        return;
    // In remove mode only the listed table and the constraint name matter; the name goes in the
    // destination slot, and the field slots stay empty.
    MmoSqlStatement->setText(BuildForeignKeySQL(m_keysTable, QString(), QString(), FkConstraintNames.at(row)));
    MmoSqlStatement->setEnabled(false);
    CmdCommit->setEnabled(true);
}

void TFrmFK::CmdCopyTextClick()
{
    // Copies statementText, which restores the line breaks, and then clears the selection so the
    // memo is left without one.
    MmoSqlStatement->selectAll();
    context().clipboard->setText(statementText());
    QTextCursor cursor = MmoSqlStatement->textCursor();
    cursor.clearSelection();
    MmoSqlStatement->setTextCursor(cursor);
}

void TFrmFK::CmdCommitClick()
{
    TSQLConnection &connection = session().connection();
    const QString sql = statementText();
    // Runs the memo's text as shown, through runJournaled under this screen's object name.
    runJournaled(context().journal, connection, objectName(), sql, [&] {
        TSQLQuery query(&connection);
        query.SQL = sql;
        query.ExecSQL();
    });
    // Disabled after the run returns, so the same statement is not sent twice without a new pick.
    CmdCommit->setEnabled(false);
}
