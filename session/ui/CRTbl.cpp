/*
 * Helpers for a screen: the column names of a table, read on the session's connection (opened
 * first when needed), and the texts of a list box's selected items.
 */
#include "session/ui/CRTbl.h"

#include "kit/ui/TListBox.h"
#include "session/DbError.h"
#include "session/TSQLTable.h"
#include "session/ui/AppContext.h"

QStringList CRTbl::FieldsForTable(const QString &tableName)
{
    TSQLConnection *connection = nullptr;
    try {
        // None made yet fails here as well: only Open Connection makes one.
        connection = &m_context.session.connection();
        if (!connection->Connected())
            connection->Open();
    } catch (const DbError &) {
        m_context.messages->showMessage(QStringLiteral("Connection is unable to connect"));
        // The message is shown and the failure still reaches the caller.
        throw;
    }
    TSQLTable table(connection);
    table.setTableName(tableName);
    // A missing table throws from here with no message of its own.
    table.Open();
    return table.GetFieldNames();
}

QStringList CRTbl::GetSelectedLst(const TListBox *list)
{
    QStringList selected;
    // With no selection the items are not scanned and the list stays empty.
    if (list->SelCount() > 0) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected())
                selected << list->item(i)->text();
        }
    }
    return selected;
}
