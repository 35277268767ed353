#pragma once

#include "session/ui/SessionScreen.h"
#include "journal/JournalEntry.h"

class QLabel;
class QPushButton;
class TComboBox;
class TListBox;
class TMemo;

// "Journal of Changes": the changes committed, newest first, of one database
// or of all. Picking changes shows the statements that take them back,
// newest change first; "Run Undo" runs exactly that script in one
// transaction on the open connection, which journals it in its turn.
class TFrmJournal : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmJournal(AppContext &context);

protected:
    void FormShow() override;

private:
    void CmbDatabaseChange();
    void LstEntriesClick();
    void CmdCopyUndoClick();
    void CmdRunUndoClick();

    // Reads the journal again and lists the entries of the database chosen.
    void readJournal();
    void listEntries();
    // The entries picked, in the order they were made.
    QList<JournalEntry> picked() const;
    // Why the picked changes cannot be taken back on the open connection; empty when they can.
    QString runRefusal(const QList<JournalEntry> &changes);

    QLabel *LblDatabase;
    TComboBox *CmbDatabase;
    TListBox *LstEntries;
    TMemo *MmoUndo;
    QLabel *LblInfo;
    QPushButton *CmdCopyUndo;
    QPushButton *CmdRunUndo;

    QList<JournalEntry> m_all;   // the whole journal, oldest first
    QList<JournalEntry> m_shown; // the rows of LstEntries, newest first
    QString m_script;            // the undo script MmoUndo shows, which Run Undo runs
};
