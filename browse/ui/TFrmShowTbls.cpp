/*
 * Shows the connected database's table, procedure and trigger names in three side-by-side lists,
 * and opens the SQL console for the entry that is clicked. The constructor builds each label and
 * list pair, lays them out as columns and connects the clicks. FormShow fills the lists from the
 * session connection, and both name queries share one data set through listQuery. A click passes a
 * kind tag and the object's statement to showConsole, which leaves both in the session and then
 * opens "TFrmSQL" modally. Without a session connection FormShow only shows a message, and the
 * lists keep whatever they held before.
 */
#include "browse/ui/TFrmShowTbls.h"

#include "browse/ObjectStatements.h"
#include "kit/ui/TListBox.h"

#include <QLabel>

TFrmShowTbls::TFrmShowTbls(AppContext &context)
    : SessionScreen(context, QStringLiteral("TFrmShowTbls"), QStringLiteral("Showing DB Objects"))
{
    LblTbls = makeLabel(QStringLiteral("LblTbls"), QStringLiteral("Click Table to View Records"));
    LstTbls = make<TListBox>(QStringLiteral("LstTbls"));
    LblSPs = makeLabel(QStringLiteral("LblSPs"), QStringLiteral("Click Procedure to View  Contents"));
    LstSPs = make<TListBox>(QStringLiteral("LstSPs"));
    LblTrigs = makeLabel(QStringLiteral("LblTrigs"), QStringLiteral("Click Trigger to View  Contents"));
    LstTrigName = make<TListBox>(QStringLiteral("LstTrigName"));

    // Each column takes width + gap, so left runs 16, 272, 528 and ends at 784. The last column
    // ends at 768, which leaves the same 16-pixel margin on the right as on the left.
    const int top = 12, width = 240, gap = 16;
    const QList<QPair<QLabel *, TListBox *>> columns = {{LblTbls, LstTbls}, {LblSPs, LstSPs}, {LblTrigs, LstTrigName}};
    int left = gap;
    for (const auto &[label, list] : columns) {
        label->setGeometry(left, top, width, 20);
        list->setGeometry(left, top + 24, width, 380);
        left += width + gap;
    }
    // The height of 440 leaves room below the lists, whose bottom edge is at 12 + 24 + 380 = 416.
    resize(left, 440);

    on(LstTbls, &TListBox::Click, [this] { LstTblsClick(); });
    on(LstSPs, &TListBox::Click, [this] { LstSPsClick(); });
    on(LstTrigName, &TListBox::Click, [this] { LstTrigNameClick(); });
}

void TFrmShowTbls::FormShow()
{
    if (!session().SessionConnection) {
        messages().showMessage(QStringLiteral("Must select connection data first before you can\n\r"
                                              "add or remove any roles."));
        return;
    }
    TSQLConnection &connection = *session().SessionConnection;
    LstTbls->clear();
    LstTbls->setItems(connection.GetTableNames());
    // The data set has to be pointed at this connection before listQuery runs the procedure and
    // trigger queries on it.
    SDSQryObjs.SQLConnection = &connection;
    LstSPs->setItems(listQuery(objects::procedureListQuery(), QStringLiteral("RDB$PROCEDURE_NAME")));
    LstTrigName->setItems(listQuery(objects::triggerListQuery(), QStringLiteral("RDB$TRIGGER_NAME")));
}

// The field of every row as text, untrimmed.
QStringList TFrmShowTbls::listQuery(const QString &sql, const QString &field)
{
    // The data set is closed before the command text is changed, so nothing from the previous
    // query stays open. It is closed again at the end, so the next call starts the same way.
    SDSQryObjs.Close();
    SDSQryObjs.setCommandText(sql);
    QStringList items;
    // The loop reads each row until FindNext reports no more rows. An empty result gives an empty
    // list.
    for (bool found = SDSQryObjs.FindFirst(); found; found = SDSQryObjs.FindNext())
        items << SDSQryObjs.FieldByName(field).AsString();
    SDSQryObjs.Close();
    return items;
}

void TFrmShowTbls::LstTblsClick()
{
    // A negative index means no row is selected, and then the click does nothing.
    if (LstTbls->ItemIndex() >= 0)
        showConsole(QStringLiteral("TB"), objects::tableStatement(LstTbls->item(LstTbls->ItemIndex())->text()));
}

void TFrmShowTbls::LstSPsClick()
{
    if (LstSPs->ItemIndex() >= 0)
        showConsole(QStringLiteral("SP"), objects::procedureStatement(LstSPs->item(LstSPs->ItemIndex())->text()));
}

void TFrmShowTbls::LstTrigNameClick()
{
    if (LstTrigName->ItemIndex() >= 0)
        showConsole(QStringLiteral("TR"),
                    objects::triggerStatement(LstTrigName->item(LstTrigName->ItemIndex())->text()));
}

void TFrmShowTbls::showConsole(const QString &kind, const QString &statement)
{
    // Both session fields are set before the modal call, so they are in place when TFrmSQL is
    // shown.
    session().PendingSQLKind = kind;
    session().PendingSQL = statement;
    context().showModal(QStringLiteral("TFrmSQL"));
}
