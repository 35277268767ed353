/*
 * Shows the change journal as a list that can be narrowed to one database, and builds the undo
 * script of the rows picked so it can be copied or run. FormShow reads the journal into m_all and
 * refills the database box, then listEntries fills m_shown newest first and the list from it. A
 * click on the list rebuilds m_script from the picked rows. Running checks the pick with
 * runRefusal, runs m_script, then rereads and relists. picked() indexes m_shown by list row, so
 * m_shown must always be refilled together with the list.
 */
#include "journal/ui/TFrmJournal.h"

#include "kit/ui/TComboBox.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "journal/ChangeJournal.h"
#include "journal/UndoRun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The database box entry that lists every entry; when it is chosen, listEntries also appends each
// row's database in brackets.
const QString AllDatabases = QStringLiteral("All databases");

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

}

TFrmJournal::TFrmJournal(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmJournal"), QStringLiteral("Journal of Changes"))
{
    LblDatabase = makeLabel(QStringLiteral("LblDatabase"), QStringLiteral("Database"));
    CmbDatabase = make<TComboBox>(QStringLiteral("CmbDatabase"));
    LstEntries = make<TListBox>(QStringLiteral("LstEntries"));
    LstEntries->setMultiSelect(true);
    MmoUndo = make<TMemo>(QStringLiteral("MmoUndo"));
    MmoUndo->setReadOnly(true);
    LblInfo = makeLabel(QStringLiteral("LblInfo"), QString());
    LblInfo->setWordWrap(true);
    CmdCopyUndo = makeButton(QStringLiteral("CmdCopyUndo"), QStringLiteral("Copy SQL to Clipboard"));
    CmdRunUndo = makeButton(QStringLiteral("CmdRunUndo"), QStringLiteral("Run Undo"));
    // Enabled by a click on the list that picks at least one change; listEntries disables it
    // again.
    CmdRunUndo->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(LblDatabase, 0, 0);
    layout->addWidget(CmbDatabase, 0, 1);
    layout->addWidget(makeLabel(QStringLiteral("LblEntries"), QStringLiteral("Changes, newest first")), 1, 0, 1, 2);
    layout->addWidget(LstEntries, 2, 0, 1, 2);
    layout->addWidget(makeLabel(QStringLiteral("LblUndo"), QStringLiteral("Undo Script, newest change first")), 3, 0, 1, 2);
    layout->addWidget(MmoUndo, 4, 0, 1, 2);
    layout->addWidget(LblInfo, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdCopyUndo);
    buttons->addStretch();
    buttons->addWidget(CmdRunUndo);
    layout->addLayout(buttons, 6, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    resize(900, 600);

    on(CmbDatabase, &TComboBox::Change, [this] { CmbDatabaseChange(); });
    on(LstEntries, &TListBox::Click, [this] { LstEntriesClick(); });
    on(CmdCopyUndo, &QPushButton::clicked, [this] { CmdCopyUndoClick(); });
    on(CmdRunUndo, &QPushButton::clicked, [this] { CmdRunUndoClick(); });
}

void TFrmJournal::FormShow()
{
    LblInfo->clear();
    readJournal();
    listEntries();
}

void TFrmJournal::readJournal()
{
    // The current choice is kept before the box is cleared, so a refresh stays on that database
    // while it is still in the journal.
    const QString chosen = CmbDatabase->Text();
    // With no journal, or when reading fails, m_all stays empty and the reason is shown in
    // LblInfo.
    m_all.clear();
    if (!context().journal) {
        LblInfo->setText(QStringLiteral("No journal is kept in this run."));
    } else {
        try {
            m_all = context().journal->file().read();
        } catch (const JournalError &error) {
            LblInfo->setText(error.text());
        }
    }
    // The database used last first.
    QStringList databases = databasesOf(QList<JournalEntry>(m_all.crbegin(), m_all.crend()));
    CmbDatabase->clear();
    CmbDatabase->addItems(QStringList{AllDatabases} + databases);
    // Example: if the chosen database X is gone from the journal and the open connection is to Y,
    // which is in it, Y is picked; if Y is not in the journal either, AllDatabases is picked.
    QString pick = chosen;
    if (!databases.contains(pick)) {
        const bool open = session().SessionConnection && session().SessionConnection->Connected();
        const QString current = open ? session().SessionConnection->serverAddress() : QString();
        pick = databases.contains(current) ? current : AllDatabases;
    }
    CmbDatabase->setItemIndex(CmbDatabase->findText(pick));
}

void TFrmJournal::listEntries()
{
    const QString chosen = CmbDatabase->Text();
    const bool all = chosen == AllDatabases;
    const QList<JournalEntry> entries = all ? m_all : entriesOfDatabase(m_all, chosen);
    // m_all is oldest first as read; reversing it makes row i of the list match m_shown[i].
    m_shown = QList<JournalEntry>(entries.crbegin(), entries.crend());
    QStringList rows;
    for (const JournalEntry &entry : m_shown) {
        QString row = entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + entry.user
            + QStringLiteral("  ") + entry.screen + QStringLiteral("  ") + firstLine(entry.statement);
        if (all)
            row += QStringLiteral("  [") + entry.database + QLatin1Char(']');
        rows << row;
    }
    LstEntries->setItems(rows);
    // Refilling the list drops any selection, so the script, memo and run button are reset to
    // match it.
    m_script.clear();
    MmoUndo->setPlainText(QString());
    CmdRunUndo->setEnabled(false);
}

QList<JournalEntry> TFrmJournal::picked() const
{
    QList<int> rows;
    for (const QListWidgetItem *item : LstEntries->selectedItems())
        rows << LstEntries->row(item);
    // The list runs newest first; the journal's order is oldest first.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QList<JournalEntry> changes;
    for (int row : rows)
        changes << m_shown.at(row);
    return changes;
}

void TFrmJournal::CmbDatabaseChange()
{
    LblInfo->clear();
    listEntries();
}

void TFrmJournal::LstEntriesClick()
{
    const QList<JournalEntry> changes = picked();
    // Run Undo runs m_script rather than the memo text, so the script must be rebuilt here on each
    // click.
    m_script = undoScript(changes);
    MmoUndo->setPlainText(m_script);
    CmdRunUndo->setEnabled(!changes.isEmpty());
    // Counts the picked entries whose undo holds no statement; only the hint depends on it, and
    // running is refused later in runRefusal.
    const qsizetype unknown = withoutUndo(changes).size();
    LblInfo->setText(unknown == 0 ? QString()
                                  : QStringLiteral("%1 of the changes picked cannot be taken back here: "
                                                   "see the comments in the script.")
                                        .arg(unknown));
}

// Returns an empty string when the undo may run, otherwise the message saying why not. The checks
// go in this order: entries without an undo, several databases, no open connection, then the
// connection pointing elsewhere.
QString TFrmJournal::runRefusal(const QList<JournalEntry> &changes)
{
    const QList<JournalEntry> unknown = withoutUndo(changes);
    if (!unknown.isEmpty()) {
        QStringList lines{QStringLiteral("These changes cannot be taken back here, so nothing was run:")};
        for (const JournalEntry &entry : unknown)
            lines << firstLine(entry.statement) + QStringLiteral(" (") + firstLine(entry.undo) + QLatin1Char(')');
        return lines.join(LineBreak);
    }
    if (databasesOf(changes).size() > 1)
        return QStringLiteral("The changes picked were made on more than one database: pick those of one.");
    if (!session().connectionOpen())
        return QStringLiteral("Must open a connection first!");
    // By the check above, all the picked entries share one database, so the first entry stands for
    // all of them.
    const QString made = changes.first().database;
    const QString open = session().connection().serverAddress();
    if (made != open)
        return QStringLiteral("These changes were made on %1;").arg(made) + LineBreak
            + QStringLiteral("the open connection is to %1.").arg(open);
    return QString();
}

void TFrmJournal::CmdRunUndoClick()
{
    const QList<JournalEntry> changes = picked();
    // runRefusal reads changes.first(), so an empty pick has to stop here.
    if (changes.isEmpty())
        return;
    const QString refusal = runRefusal(changes);
    if (!refusal.isEmpty()) {
        messages().showMessage(refusal);
        return;
    }
    // If runUndoScript throws, the rereading and the message below are skipped and the list keeps
    // its old state.
    runUndoScript(session().connection(), context().journal, objectName(), m_script);
    // Rereading picks up the entries that the undo run just journaled; listEntries then shows them
    // at the top and clears the selection and script.
    readJournal();
    listEntries();
    LblInfo->setText(QStringLiteral("Taken back: %1 change(s). The undo run is at the top of the list.").arg(changes.size()));
}

void TFrmJournal::CmdCopyUndoClick()
{
    // The whole memo goes to the clipboard, which is the same text as m_script that Run Undo would
    // run.
    MmoUndo->selectAll();
    context().clipboard->setText(MmoUndo->Text());
}
