#pragma once

#include "security/ui/PermissionViewer.h"


// "Tables for Role": the tables the role in SelectedName holds privileges on;
// a click on one shows the role's privileges on it. A failure while reading is
// reported with the server's text; the tables read before it stay listed.
class TFrmTbl4Role : public PermissionViewer {
    Q_OBJECT
public:
    explicit TFrmTbl4Role(AppContext &context);

protected:
    void FormShow() override;

private:
    void LstUserPermClick();

};
