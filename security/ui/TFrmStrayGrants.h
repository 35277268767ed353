#pragma once

#include "session/ui/SessionScreen.h"
#include "security/StrayGrants.h"

class QLabel;
class QPushButton;
class TMemo;
class TStringGrid;

// "Grants That Point Nowhere": grants to users and objects that do not exist,
// roles nobody holds and every grant to PUBLIC, each with its REVOKE. The
// lines picked compose the statements shown; the commit button runs the
// statements of the lines picked at that moment in one transaction (each
// journaled once it has committed), and reads the grants again.
class TFrmStrayGrants : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmStrayGrants(AppContext &context);

protected:
    void FormShow() override;

private:
    void StrGrdGrantsSelect();
    void CmdCommitClick();
    void CmdCopySqlClick();
    void CmdRefreshClick();

    void readReport();
    // The REVOKEs of the lines picked now.
    QStringList pickedStatements() const;
    // Shows what the picks compose, and says on the commit button what it runs.
    void compose();

    QLabel *LblNote;
    TStringGrid *StrGrdGrants;
    QLabel *LblSql;
    TMemo *MmoSql;
    QPushButton *CmdCopySql;
    QPushButton *CmdCommit;
    QPushButton *CmdRefresh;

    StrayGrantReport m_report;
};
