#pragma once

#include "schema/KeyEditorState.h"
#include "session/TSQLTable.h"
#include "session/ui/SessionScreen.h"

class QLabel;
class QPushButton;
class StatementNote;
class TComboBox;
class TEdit;
class TListBox;
class TMemo;

// "Create/Remove Indexes": sets and removes a table's primary key and unique
// constraints, and switches a column's NOT NULL or changes its size in place.
// Shown beside the main menu. Each action composes one statement into the
// memo as the user picks fields or types a name; "Commit Changes" runs it.
class TFrmIndexes : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmIndexes(AppContext &context);

protected:
    void FormShow() override;

private:
    void LstTableNamesClick();
    void CmbActionsChange();
    void LstFldNamesClick();
    void TxtIndexNameChange();
    void LstTblInfoClick();
    void CmdCommitClick();
    void CmdCopySqlClick();

    // The catalogue of the current table, bound to the session's connection.
    TSQLTable &table();
    // Puts what a step of the editor decided onto the controls.
    void showView(const KeyEditorView &view);
    // Runs one statement in a transaction of its own on the shared connection;
    // a failure rolls it back, so none is left open.
    void runCommitted(const QString &sql);

    TListBox *LstConnData;
    QLabel *LblConnState;
    TListBox *LstTableNames;
    TListBox *LstFldNames;
    TComboBox *CmbActions;
    QLabel *LblChosenAction;
    QLabel *LblCurrentIndex;
    QLabel *LblIndexName;
    TEdit *TxtIndexName;
    TMemo *MmoSql;
    // The line under the statement (LblSqlNote): why nothing was composed,
    // what stands on a key being dropped, or what the data will make the
    // server say.
    StatementNote *m_note;
    QPushButton *CmdCopySql;
    QPushButton *CmdCommit;
    TListBox *LstTblInfo;
    TSQLTable SQLTbl;
    KeyEditorState m_state;
};
