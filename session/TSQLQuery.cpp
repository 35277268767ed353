/*
 * Runs one SQL statement through the Firebird client's DSQL calls: once (ExecSQL), only prepared
 * for its plan (Plan), or as a forward-only cursor (Open, Next). prepare() first picks the
 * transaction: the connection's active one, or else one the query starts and owns. It then
 * prepares the statement, sizes the result descriptor and points every column into one row buffer.
 * execute() binds Params as text and runs the statement. Each run goes through orAbandon, so a
 * failure releases the statement, closes the query and, when the attachment was lost, drops the
 * connection. Close() undoes everything and commits an owned transaction, so fields and buffers
 * are rebuilt on every run.
 */
#include "session/TSQLQuery.h"

#include "kit/NameLookup.h"
#include "session/DbError.h"
#include "session/FbClient.h"
#include "session/SqlText.h"
#include "session/TSQLConnection.h"
#include "session/TTransaction.h"

#include <algorithm>

namespace {

using fbclient::descriptor;
using fbclient::newDescriptor;

// The SQL dialect passed to every prepare, describe, execute and fetch call below.
constexpr unsigned short dialect = 3;

// Bytes a column takes in the row buffer: its declared length, plus the 2-byte length prefix of a
// VARYING, rounded up to a multiple of 8 so that the next column starts aligned; a VARYING of
// sqllen 13 takes 13 + 2 = 15, rounded to 16.
size_t alignedSize(const XSQLVAR &var)
{
    size_t size = size_t(var.sqllen);
    // Masking with ~1 drops the nullable bit, so nullable and non-nullable VARYING columns both
    // match.
    if ((var.sqltype & ~1) == SQL_VARYING)
        size += 2;
    return (size + 7) & ~size_t(7);
}

// Binds the values as text to the statement's input descriptor; the texts
// and the null flags live in storage and texts while the statement runs.
void bindParams(XSQLDA *in, const QStringList &params, std::vector<char> &storage, std::vector<QByteArray> &texts)
{
    // A mismatch between markers and values is refused before anything is bound.
    if (in->sqld != params.size())
        throw DbError(QStringLiteral("The statement takes %1 parameters, %2 were given")
                          .arg(in->sqld).arg(params.size()));
    texts.clear();
    for (const QString &value : params) {
        texts.push_back(value.toUtf8());
        // The limit matches the short that sqllen is cast to below, so no length can wrap.
        if (texts.back().size() > 32767)
            throw DbError(QStringLiteral("A parameter value is longer than 32767 bytes"));
    }
    // Holds one zeroed short null flag per parameter; the descriptor points into it, so it must
    // outlive the execute call.
    storage.assign(size_t(in->sqld) * sizeof(short), 0);
    auto *flags = reinterpret_cast<short *>(storage.data());
    for (int i = 0; i < in->sqld; ++i) {
        XSQLVAR &var = in->sqlvar[i];
        const int type = var.sqltype & ~1;
        // Only a text parameter keeps its character-set subtype; every other type is sent as text
        // with subtype 0 for the server to convert.
        const short charset = (type == SQL_TEXT || type == SQL_VARYING) ? short(var.sqlsubtype) : short(0);
        // Each parameter is rebound as nullable CHAR whose data points into texts, so texts must
        // stay unchanged until the statement has run.
        var.sqltype = SQL_TEXT | 1;
        var.sqlsubtype = charset;
        var.sqlscale = 0;
        var.sqldata = const_cast<char *>(texts[size_t(i)].constData());
        var.sqllen = short(texts[size_t(i)].size());
        // A null QString becomes SQL NULL (flag -1); an empty one is sent as an empty text.
        flags[i] = params.at(i).isNull() ? -1 : 0;
        var.sqlind = &flags[i];
    }
}

}

TSQLQuery::TSQLQuery(TSQLConnection *connection) : SQLConnection(connection) {}

// Closing here commits an owned transaction and takes the query off the connection's list.
TSQLQuery::~TSQLQuery()
{
    Close();
}

FbHandle *TSQLQuery::dbHandle()
{
    return SQLConnection->handle();
}

FbHandle *TSQLQuery::trHandle()
{
    if (!m_transaction)
        throw DbError(QStringLiteral("The query is not open"));
    return m_transaction->handle();
}

bool TSQLQuery::runsIn(const TTransaction *transaction) const
{
    return m_transaction == transaction;
}

TSQLQuery::Kind TSQLQuery::prepare()
{
    if (!SQLConnection)
        throw DbError(QStringLiteral("The statement has no connection"));
    if (SQL.trimmed().isEmpty())
        throw DbError(QStringLiteral("No SQL statement was given"));
    // Refused before anything touches the attachment when another thread's claim holds the
    // connection.
    SQLConnection->checkFree();
    m_transaction = SQLConnection->activeTransaction();
    // startTransaction reopens a closed or lost connection itself; only the branch that reuses the
    // active transaction has to call Open().
    if (!m_transaction) {
        m_ownTransaction = SQLConnection->startTransaction();
        m_transaction = m_ownTransaction.get();
    } else {
        SQLConnection->Open();
    }

    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, dbHandle(), &m_stmt);
    fbclient::check(status);

    // The result area starts with 20 slots. When prepare reports more columns (sqld > sqln), it is
    // reallocated to sqld and described again; for example, 25 columns give a new 25-slot area.
    m_outArea = newDescriptor(20);
    const QByteArray text = SQL.toUtf8();
    isc_dsql_prepare(status, trHandle(), &m_stmt, 0, text.constData(), dialect, descriptor(m_outArea));
    fbclient::check(status);
    if (descriptor(m_outArea)->sqld > descriptor(m_outArea)->sqln) {
        m_outArea = newDescriptor(descriptor(m_outArea)->sqld);
        isc_dsql_describe(status, &m_stmt, dialect, descriptor(m_outArea));
        fbclient::check(status);
    }

    // The answer is the item byte, a 2-byte length and then the value, which isc_vax_integer
    // decodes; type stays 0 when the item is missing.
    static const char request[] = {isc_info_sql_stmt_type};
    char answer[16] = {};
    isc_dsql_sql_info(status, &m_stmt, sizeof request, request, sizeof answer, answer);
    fbclient::check(status);
    int type = 0;
    if (answer[0] == isc_info_sql_stmt_type) {
        const short length = short(isc_vax_integer(answer + 1, 2));
        type = int(isc_vax_integer(answer + 3, length));
    }
    m_statementType = type;

    // Row buffers: every field nullable so the server always reports NULLs.
    XSQLDA *out = descriptor(m_outArea);
    // The buffer is sized to the sum of the aligned column sizes, and each column's data is placed
    // at the running offset within it.
    size_t total = 0;
    for (int i = 0; i < out->sqld; ++i)
        total += alignedSize(out->sqlvar[i]);
    m_rowBuffer.assign(total, 0);
    m_nullFlags.assign(size_t(out->sqld), 0);
    size_t offset = 0;
    m_fields.clear();
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR &var = out->sqlvar[i];
        var.sqldata = m_rowBuffer.data() + offset;
        var.sqltype |= 1;
        var.sqlind = &m_nullFlags[size_t(i)];
        offset += alignedSize(var);
        m_fields.push_back(std::make_unique<TField>(*this, i));
    }

    // An EXECUTE PROCEDURE with output columns is read as a one-row result; one without outputs
    // counts as Other.
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd)
        return Kind::Select;
    if (type == isc_info_sql_stmt_exec_procedure && out->sqld > 0)
        return Kind::Procedure;
    return Kind::Other;
}

void TSQLQuery::execute(Kind kind)
{
    ISC_STATUS_ARRAY status;
    // The input area gets at least one slot. When the statement has more markers than Params, it
    // is regrown so that bindParams reports the true marker count.
    auto inArea = newDescriptor(qMax(1, int(Params.size())));
    isc_dsql_describe_bind(status, &m_stmt, dialect, descriptor(inArea));
    fbclient::check(status);
    if (descriptor(inArea)->sqld > descriptor(inArea)->sqln) {
        inArea = newDescriptor(descriptor(inArea)->sqld);
        isc_dsql_describe_bind(status, &m_stmt, dialect, descriptor(inArea));
        fbclient::check(status);
    }
    std::vector<char> storage;
    std::vector<QByteArray> texts;
    bindParams(descriptor(inArea), Params, storage, texts);
    // A statement without markers is run with no input descriptor.
    XSQLDA *in = descriptor(inArea)->sqld ? descriptor(inArea) : nullptr;
    // A procedure without a cursor answers with its one row at once.
    if (kind == Kind::Procedure)
        isc_dsql_execute2(status, trHandle(), &m_stmt, dialect, in, descriptor(m_outArea));
    else
        isc_dsql_execute(status, trHandle(), &m_stmt, dialect, in);
    fbclient::check(status);
}

// The failed run is abandoned before the connection is dropped, so the query is already closed
// when the connection goes; errors that are not DbError never drop the connection.
template <typename Step> void TSQLQuery::orAbandon(Step step)
{
    try {
        step();
    } catch (const DbError &error) {
        abandon();
        dropLostConnection(error);
        throw;
    } catch (...) {
        abandon();
        throw;
    }
}

void TSQLQuery::ExecSQL()
{
    // Resets the previous run first, including its statement and owned transaction.
    Close();
    m_rowsAffected = 0;
    m_committedAtOnce = false;
    orAbandon([this] {
        const Kind kind = prepare();
        // Only while the connection has a transaction open does a DDL statement need one of its
        // own; without it, the query's owned transaction is committed below anyway.
        if (CommitDdlAtOnce && m_statementType == isc_info_sql_stmt_ddl && !m_ownTransaction) {
            // Prepared in the open transaction, run in one of its own.
            m_ownTransaction = SQLConnection->startTransaction();
            m_transaction = m_ownTransaction.get();
            m_committedAtOnce = true;
        }
        execute(kind);
        // Read before the statement is released, because the count is asked of the statement
        // handle.
        m_rowsAffected = changedRows();
        releaseStatement();
        if (m_ownTransaction) {
            // Moved out before the commit, so a failing commit is not retried by abandon or Close.
            auto transaction = std::move(m_ownTransaction);
            m_transaction = nullptr;
            transaction->commit();
        }
    });
}

// Judged on the last prepare; type 0, before any prepare, counts as may change.
bool TSQLQuery::MayChange() const
{
    switch (m_statementType) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_savepoint:
        return false;
    default:
        return true;
    }
}

qint64 TSQLQuery::changedRows()
{
    // Only these work on rows; DDL and the rest change none to count.
    switch (m_statementType) {
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
        break;
    default:
        return -1;
    }
    static const char request[] = {isc_info_sql_records};
    char answer[64] = {};
    ISC_STATUS_ARRAY status;
    // A failed info call or an unexpected answer gives 0 rather than an error.
    if (isc_dsql_sql_info(status, &m_stmt, sizeof request, request, sizeof answer, answer) || answer[0] != isc_info_sql_records)
        return 0;
    // isc_info_sql_records, its length, then one count per kind of change.
    qint64 total = 0;
    // Skips the item byte and its 2-byte length to reach the first count.
    const char *p = answer + 3;
    const char *end = answer + sizeof answer;
    // Each entry is an item byte, a 2-byte length and the count. Insert, update and delete counts
    // are summed and select counts are ignored, so an UPDATE of 3 rows gives 3.
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        const qint64 count = isc_vax_integer(p, length);
        p += length;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

QString TSQLQuery::Plan()
{
    Close();
    QString plan;
    orAbandon([&] {
        // Only prepared, never executed, so nothing in the statement runs.
        prepare();
        // As long as the call can take: a plan rarely needs more than a few hundred bytes.
        std::vector<char> answer(32767);
        static const char request[] = {isc_info_sql_get_plan};
        ISC_STATUS_ARRAY status;
        isc_dsql_sql_info(status, &m_stmt, sizeof request, request, short(answer.size()), answer.data());
        fbclient::check(status);
        if (answer[0] == isc_info_truncated)
            throw DbError(QStringLiteral("The plan is longer than %L1 bytes").arg(answer.size()));
        if (answer[0] == isc_info_sql_get_plan) {
            const auto length = size_t(isc_vax_integer(answer.data() + 1, 2));
            // The length is capped at what the buffer holds after its 3-byte header.
            plan = QString::fromUtf8(answer.data() + 3, qsizetype(std::min(length, answer.size() - 3)));
        }
        releaseStatement();
    });
    Close(); // its own transaction ends having done nothing
    // The server begins the text with a line break.
    while (plan.startsWith(QLatin1Char('\n')))
        plan.remove(0, 1);
    return plan;
}

void TSQLQuery::Open()
{
    Close();
    orAbandon([this] {
        const Kind kind = prepare();
        if (kind == Kind::Other)
            throw DbError(QStringLiteral("The statement returns no rows"));
        execute(kind);
        // A procedure's row is already in the buffer from execute2, so Eof is false without a
        // fetch and the next Next ends it. Otherwise the first row is fetched now, so Eof shows an
        // empty result at once.
        m_singleRow = kind == Kind::Procedure;
        if (m_singleRow)
            m_eof = false;
        else
            fetch();
        m_active = true;
        m_moved = false;
        // Listed only once fully open, which matches Close detaching only an active query.
        SQLConnection->attach(this);
    });
}

void TSQLQuery::fetch()
{
    if (m_singleRow) {
        m_eof = true;
        return;
    }
    // Checked on every fetch, so a cursor kept open across another thread's claim is refused.
    SQLConnection->checkFree();
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &m_stmt, dialect, descriptor(m_outArea));
    // Status 100 marks the end of the cursor and is not an error.
    if (rc == 100) {
        m_eof = true;
        return;
    }
    try {
        fbclient::check(status);
    } catch (const DbError &error) {
        dropLostConnection(error);
        throw;
    }
    m_eof = false;
}

void TSQLQuery::First()
{
    if (!m_active)
        throw DbError(QStringLiteral("The query is not open"));
    // Reopening runs the same SQL and Params again and fetches the first row anew.
    if (m_moved)
        Open();
}

void TSQLQuery::Next()
{
    // Does nothing on a closed query or at the end of the rows.
    if (!m_active || m_eof)
        return;
    m_moved = true;
    fetch();
}

TField &TSQLQuery::Fields(int index)
{
    if (index < 0 || index >= int(m_fields.size()))
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return *m_fields[size_t(index)];
}

TField &TSQLQuery::FieldByName(const QString &name)
{
    const qsizetype found = indexOfName(
        qsizetype(m_fields.size()), [this](qsizetype i) { return m_fields[size_t(i)]->FieldName(); }, name);
    if (found >= 0)
        return *m_fields[size_t(found)];
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

void TSQLQuery::releaseStatement()
{
    if (m_stmt) {
        ISC_STATUS_ARRAY status;
        // DSQL_drop frees the handle and its status is ignored; zeroing the handle makes a second
        // call a no-op.
        isc_dsql_free_statement(status, &m_stmt, DSQL_drop);
        m_stmt = 0;
    }
}

void TSQLQuery::dropLostConnection(const DbError &error)
{
    // Closing ends this query too; the next use opens the connection again
    // with its own parameters.
    if (error.connectionLost() && SQLConnection)
        SQLConnection->dropLost();
}

void TSQLQuery::abandon()
{
    releaseStatement();
    if (m_ownTransaction)
        m_ownTransaction->rollback();
    Close();
}

// Safe to call repeatedly; each step checks for what is still held.
void TSQLQuery::Close()
{
    // Only an open query is listed: one refused because another thread's
    // claim holds the connection leaves the connection's list alone.
    if (m_active && SQLConnection)
        SQLConnection->detach(this);
    releaseStatement();
    if (m_ownTransaction) {
        auto transaction = std::move(m_ownTransaction);
        try {
            transaction->commit();
        } catch (const DbError &) {
            // a reading transaction that cannot commit is rolled back by commit()
        }
    }
    m_transaction = nullptr;
    // The fields point into the result buffers: they go together.
    m_fields.clear();
    m_outArea.reset();
    m_rowBuffer.clear();
    m_nullFlags.clear();
    m_active = false;
    // A closed query reads as being at its end.
    m_eof = true;
    m_moved = false;
    m_singleRow = false;
}
