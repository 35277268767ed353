#pragma once

#include "session/FbHandle.h"
#include "session/TField.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TSQLConnection;
class TTransaction;

// A statement on a connection, run once (ExecSQL) or opened as a forward-only
// cursor (Open, Next, Eof). A closed connection is opened first. Outside an
// explicit transaction of the connection, ExecSQL commits on success and rolls
// back on failure, and an open cursor reads in a transaction that ends at Close.
// `?` markers in SQL take the values of Params, in order, as text.
class TSQLQuery {
public:
    explicit TSQLQuery(TSQLConnection *connection = nullptr);
    virtual ~TSQLQuery();
    TSQLQuery(const TSQLQuery &) = delete;
    TSQLQuery &operator=(const TSQLQuery &) = delete;

    TSQLConnection *SQLConnection = nullptr;
    QString SQL;
    QStringList Params;

    // isql's AUTODDL for ExecSQL: a DDL statement runs in a transaction of its
    // own, committed at once, even while the connection has one open; other
    // statements run as ever.
    bool CommitDdlAtOnce = false;

    void ExecSQL();
    // The last ExecSQL ran as DDL on its own and is committed.
    bool CommittedAtOnce() const { return m_committedAtOnce; }
    // The last statement prepared may change the database: it is no query
    // and no savepoint statement.
    bool MayChange() const;
    // The server's plan of the statement, which is prepared but not run:
    // its lines as the server gives them (a statement without one gives an
    // empty text).
    QString Plan();
    // Rows the last ExecSQL inserted, updated or deleted, as the server
    // counts them; -1 for a statement that does not work on rows (DDL).
    qint64 RowsAffected() const { return m_rowsAffected; }
    void Open();
    void Close();
    bool Active() const { return m_active; }

    // Back to the first row: a no-op before any Next, else the query runs again.
    void First();
    void Next();
    bool Eof() const { return m_eof; }

    int FieldCount() const { return int(m_fields.size()); }
    TField &Fields(int index);
    // The field of exactly that name, or else the first whose name differs
    // only in letter case; throws DbError when there is none.
    TField &FieldByName(const QString &name);

    FbHandle *dbHandle();
    // Throws DbError when the query is not open (a blob read too late).
    FbHandle *trHandle();
    bool runsIn(const TTransaction *transaction) const;

private:
    enum class Kind { Select, Procedure, Other };
    Kind prepare();
    // Binds Params and runs the prepared statement.
    void execute(Kind kind);
    void releaseStatement();
    // Ends a failed run: its own transaction is rolled back, not committed.
    void abandon();
    // Runs a step of ExecSQL or Open; a failure abandons the run and is thrown on.
    template <typename Step> void orAbandon(Step step);
    void dropLostConnection(const class DbError &error);
    void fetch();
    qint64 changedRows();

    // A field reads its value from the result's descriptor.
    friend class TField;

    FbHandle m_stmt = 0;
    std::unique_ptr<char[]> m_outArea; // XSQLDA of the result
    std::vector<char> m_rowBuffer;
    std::vector<short> m_nullFlags;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::unique_ptr<TTransaction> m_ownTransaction;
    TTransaction *m_transaction = nullptr;
    bool m_active = false;
    bool m_eof = true;
    bool m_moved = false;
    bool m_singleRow = false;
    qint64 m_rowsAffected = 0;
    bool m_committedAtOnce = false;
    int m_statementType = 0;
};
