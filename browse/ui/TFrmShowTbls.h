#pragma once

#include "session/TSimpleDataSet.h"
#include "session/ui/SessionScreen.h"

class QLabel;
class TListBox;

// "Showing DB Objects": the tables, stored procedures and triggers of the
// connected database side by side (the system's own triggers included).
// A click hands the object's statement to the SQL console through the
// session's PendingSQL and PendingSQLKind and shows the console modally.
class TFrmShowTbls : public SessionScreen {
    Q_OBJECT
public:
    explicit TFrmShowTbls(AppContext &context);

    void LstTblsClick();
    void LstSPsClick();
    void LstTrigNameClick();

protected:
    void FormShow() override;

private:
    QStringList listQuery(const QString &sql, const QString &field);
    void showConsole(const QString &kind, const QString &statement);

    QLabel *LblTbls;
    TListBox *LstTbls;
    QLabel *LblSPs;
    TListBox *LstSPs;
    QLabel *LblTrigs;
    TListBox *LstTrigName;
    TSimpleDataSet SDSQryObjs;
};
