/*
 * Lists, on each show, either the roles granted to one user or the grantees of one role, chosen by
 * the session's RoleViewMode and naming the session's SelectedName. The query text is shown
 * read-only under the list. In user mode a click stores the clicked role in SelectedName and opens
 * the tables-for-role screen modally, which reads that same session field.
 */
#include "security/ui/TFrmRolesForUser.h"

#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "security/RoleGrantStatements.h"
#include "security/SecurityCatalog.h"
#include "session/TSQLQuery.h"

#include <QLabel>
#include <QVBoxLayout>

TFrmRolesForUser::TFrmRolesForUser(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmRolesForUser"), QStringLiteral("Roles grants"))
{
    LblInstructions = makeLabel(QStringLiteral("LblInstructions"), QStringLiteral("Click role name to view permissions."));
    LstUserRole = make<TListBox>(QStringLiteral("LstUserRole"));
    LblSqlStatement = makeLabel(QStringLiteral("LblSqlStatement"), QStringLiteral("SQL Statement"));
    TxtSql = make<TMemo>(QStringLiteral("TxtSql"));
    TxtSql->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblInstructions);
    layout->addWidget(LstUserRole, 3);
    layout->addWidget(LblSqlStatement);
    layout->addWidget(TxtSql, 1);
    resize(420, 460);

    on(LstUserRole, &TListBox::Click, [this] { LstUserRoleClick(); });
}

void TFrmRolesForUser::FormShow()
{
    // Both are cleared first, so the values of the previously shown name never stay on screen.
    LstUserRole->clear();
    TxtSql->setText(QString());
    TSQLQuery query(&session().connection());
    QString field;
    if (session().RoleViewMode == QLatin1String("USER")) {
        LblInstructions->setText(QStringLiteral("Click role name to view permissions."));
        query.SQL = rolesOfUserQuery(session().SelectedName);
        field = QStringLiteral("RDB$RELATION_NAME");
    } else {
        LblInstructions->clear();
        query.SQL = granteesOfRoleQuery(session().SelectedName);
        field = QStringLiteral("RDB$USER");
    }
    // The statement is shown before reading, so it stays visible even when the read yields no
    // values.
    TxtSql->setText(query.SQL);
    readValues(query, field, Padding::AsStored, [this](const QString &value) { LstUserRole->addItem(value); });
}

void TFrmRolesForUser::LstUserRoleClick()
{
    // Only user mode lists roles; in role mode the items are grantees and a click does nothing. A
    // click that leaves no item current also does nothing.
    if (session().RoleViewMode != QLatin1String("USER") || !LstUserRole->currentItem())
        return;
    // This overwrites SelectedName, which the modal screen reads. After that screen closes,
    // SelectedName holds the role, not the user this screen was opened for.
    session().SelectedName = LstUserRole->currentItem()->text();
    context().showModal(QStringLiteral("TFrmTbl4Role"));
}
