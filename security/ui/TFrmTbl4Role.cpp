/*
 * Lists the tables that the role named in SelectedName holds privileges on, using
 * PermissionViewer's shared list and query display. A click on a table opens a modal view of the
 * privileges on it.
 */
#include "security/ui/TFrmTbl4Role.h"

#include "kit/ui/TListBox.h"
#include "security/PermissionQueries.h"
#include "session/TSQLQuery.h"

#include <QLabel>

TFrmTbl4Role::TFrmTbl4Role(AppContext &context)
    : PermissionViewer(context, QStringLiteral("TFrmTbl4Role"), QStringLiteral("Tables for Role"),
                       QStringLiteral("Click table name to view permissions."))
{
    on(LstUserPerm, &TListBox::Click, [this] { LstUserPermClick(); });
}

void TFrmTbl4Role::FormShow()
{
    // Emptied first, so a role whose tables cannot be read shows none of the
    // role shown before.
    clearView();
    TSQLQuery query(&session().connection());
    LblInstructions->setText(QStringLiteral("Click table name to view permissions."));
    query.SQL = tablesOfGranteeQuery(session().SelectedName);
    showAndList(query);
}

void TFrmTbl4Role::LstUserPermClick()
{
    if (!LstUserPerm->currentItem())
        return;
    session().SelectedTable = LstUserPerm->currentItem()->text();
    // Set on every click, because PermViewMode is shared session state that another screen may
    // have changed.
    session().PermViewMode = QStringLiteral("USER");
    context().showModal(QStringLiteral("TFrmTblPerm"));
}
