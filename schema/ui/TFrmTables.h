#pragma once

#include "schema/TableDesign.h"
#include "session/ui/SessionScreen.h"

class QCheckBox;
class QLabel;
class QPushButton;
class StatementNote;
class TComboBox;
class TEdit;
class TListBox;
class TMemo;
class TStringGrid;

// "Create or Delete Tables": a new table is designed field by field in a
// grid whose last row is always empty and stands for the next definition;
// an existing table is picked from the list and dropped. The statement is
// composed from the grid on demand, never kept in step with it.
class TFrmTables : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmTables(AppContext &context);

protected:
    void FormShow() override;

private:
    void TxtTableNameChange();
    void TxtFldNameChange();
    void CmbFldTypeChange();
    void ChkPKClick();
    void CmdAddRemDefClick();
    void StrGrdFldDefsClick(int column, int row);
    void LstTableNamesClick();
    void CmdViewSqlClick();
    void CmdCreateTablClick();
    void CmdRemoveTableClick();
    void CmdCopySqlClick();

    // The grid and the add/remove caption as the design stands.
    void showDesign();
    // The create statement, the key name tidied as it goes in.
    QString composeFromDesign();
    // Runs a statement in a transaction of its own on the session connection.
    void executeCommitted(const QString &sql);
    // DROP TABLE for the listed table chosen.
    QString dropStatement() const;

    QLabel *LblFieldDefs;
    QLabel *LblFldDefName;
    QLabel *LblFldDefType;
    QLabel *LblFldDefNullable;
    QLabel *LblFldDefPK;
    QLabel *LblPrec;
    TStringGrid *StrGrdFldDefs;
    QLabel *LblFldDefErr;
    QLabel *LblFldName;
    TEdit *TxtFldName;
    QLabel *LblFldType;
    TComboBox *CmbFldType;
    QCheckBox *ChkNullable;
    QCheckBox *ChkPK;
    QLabel *LblPrecision;
    TEdit *TxtPrecision;
    QLabel *LblPKName;
    TEdit *TxtPKName;
    QPushButton *CmdAddRemDef;
    QLabel *LblExistingTables;
    TListBox *LstTableNames;
    QPushButton *CmdRemoveTable;
    QLabel *LblConnectionState;
    QLabel *LblEnterTableName;
    TEdit *TxtTableName;
    QPushButton *CmdCreateTable;
    QPushButton *CmdViewSql;
    TMemo *MmoSqlStatement;
    QPushButton *CmdCopySql;
    // The line under the statement (LblSqlNote): what stands on the table
    // "Remove Table" would drop, and what goes with it.
    StatementNote *m_note;

    TableDesign m_design;
    // The list item last picked while the name edit still holds it as listed.
    QString m_pickedTable;
};
