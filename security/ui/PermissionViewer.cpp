/*
 * Base screen for the permission viewers. It lays out an optional instructions label, the list and
 * a read-only memo, and fills the list from a query's first column. listWhileConnected is the
 * entry point: it clears the view, opens the session connection, runs the composed query through
 * showAndList and closes the connection again.
 */
#include "security/ui/PermissionViewer.h"

#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "security/SecurityCatalog.h"
#include "session/TSQLQuery.h"

#include <QLabel>
#include <QVBoxLayout>

PermissionViewer::PermissionViewer(AppContext &context, const QString &name, const QString &caption,
                                   const QString &instructions)
    : SessionScreen(context, name, caption)
{
    auto *layout = new QVBoxLayout(this);
    // isNull rather than isEmpty, so an empty but non-null caption still gets a label.
    if (!instructions.isNull()) {
        LblInstructions = makeLabel(QStringLiteral("LblInstructions"), instructions);
        layout->addWidget(LblInstructions);
    }
    LstUserPerm = make<TListBox>(QStringLiteral("LstUserPerm"));
    LblSqlStatement = makeLabel(QStringLiteral("LblSqlStatement"), QStringLiteral("SQL Statement"));
    TxtSql = make<TMemo>(QStringLiteral("TxtSql"));
    TxtSql->setReadOnly(true);
    layout->addWidget(LstUserPerm, 3);
    layout->addWidget(LblSqlStatement);
    layout->addWidget(TxtSql, 2);
    resize(460, 480);
}

void PermissionViewer::clearView()
{
    LstUserPerm->clear();
    TxtSql->setText(QString());
}

void PermissionViewer::showAndList(TSQLQuery &query)
{
    // The memo is set before the read, so it shows the query even while the rows are still being
    // listed.
    TxtSql->setText(query.SQL);
    readValues(query, QString(), Padding::Trimmed, [this](const QString &value) { LstUserPerm->addItem(value); });
}

void PermissionViewer::listWhileConnected(const std::function<QString()> &compose)
{
    clearView();
    TSQLConnection &connection = session().connection();
    TSQLQuery query(&connection);
    connection.LoginPrompt = false;
    connection.DriverName = QStringLiteral("Firebird");
    // The driver and the no-prompt setting are set before Open, so this open uses them.
    connection.Open();
    query.SQL = compose();
    // An empty composed query is never opened, so the list stays empty.
    if (!query.SQL.isEmpty())
        showAndList(query);
    // Every later use of the connection, including a screen's check that it
    // is open, opens it again with its own parameters.
    connection.closeUntilNeeded();
    // Set again after closing, so the memo ends up showing the composed text even when the query
    // was empty and showAndList never ran.
    TxtSql->setText(query.SQL);
}
