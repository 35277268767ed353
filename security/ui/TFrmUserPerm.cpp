/*
 * Lists, through PermissionViewer, either the grantees of a table or the tables a grantee holds
 * privileges on, chosen by PermViewMode. The instruction text is set to match the chosen list.
 */
#include "security/ui/TFrmUserPerm.h"

#include "kit/ui/TListBox.h"
#include "security/PermissionQueries.h"

#include <QLabel>

TFrmUserPerm::TFrmUserPerm(AppContext &context)
    : PermissionViewer(context, QStringLiteral("TFrmUserPerm"), QStringLiteral("Role Permissions"),
                       QStringLiteral("Dynamic Message"))
{
    on(LstUserPerm, &TListBox::Click, [this] { LstUserPermClick(); });
}

void TFrmUserPerm::FormShow()
{
    // The lambda chooses the query that listWhileConnected lists and sets the matching instruction
    // as it does so.
    listWhileConnected([this] {
        if (session().PermViewMode == QLatin1String("TABLE")) {
            LblInstructions->setText(QStringLiteral("List of Users"));
            return granteesOfTableQuery(session().SelectedName);
        }
        LblInstructions->setText(QStringLiteral("Click table name to view permissions."));
        return tablesOfGranteeQuery(session().SelectedName);
    });
}

void TFrmUserPerm::LstUserPermClick()
{
    if (session().PermViewMode == QLatin1String("TABLE") || !LstUserPerm->currentItem())
        return;
    session().SelectedTable = LstUserPerm->currentItem()->text();
    context().showModal(QStringLiteral("TFrmTblPerm"));
}
