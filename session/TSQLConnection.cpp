/*
 * Wraps one Firebird attachment: opening it from the Params map, closing it, starting and ending
 * transactions, and keeping track of the queries open on it. Every close path runs through
 * closeAttachment, which ends the work first (closes queries, rolls back the active transaction)
 * and only then detaches. Open connections sit in a process-wide list under a mutex, so another
 * thread can cancel a running operation through cancelOperation or cancelAll. claim, adopt and
 * release mark the connection busy for one thread, and checkFree makes calls from other threads
 * fail with the owner's name. After dropLost or closeUntilNeeded, reopenIfNeeded attaches again.
 */
#include "session/TSQLConnection.h"

#include "session/DbError.h"
#include "session/FbClient.h"
#include "session/ServerAddress.h"
#include "session/SqlText.h"
#include "session/TSQLQuery.h"
#include "session/TTransaction.h"

#include <algorithm>
#include <mutex>

namespace {

// Every open connection of the process, for cancelAll(). A connection is
// listed only while its handle stays as it is: it leaves the list before the
// handle is detached.
std::mutex openListMutex;
// A function-local static, read and changed only while openListMutex is held.
std::vector<TSQLConnection *> &openList()
{
    static std::vector<TSQLConnection *> list;
    return list;
}

void addDpbString(std::string &dpb, char tag, const QByteArray &value)
{
    // An item stores its length in one byte, so a value longer than 255 bytes is cut to 255.
    const int length = std::min<int>(int(value.size()), 255);
    dpb.push_back(tag);
    dpb.push_back(char(length));
    dpb.append(value.constData(), size_t(length));
}

void addDpbNumber(std::string &dpb, char tag, int value)
{
    // A number item is the tag, a length of 4, then the value's four bytes lowest first: 3 becomes
    // 03 00 00 00.
    dpb.push_back(tag);
    dpb.push_back(char(4));
    for (int shift = 0; shift < 32; shift += 8)
        dpb.push_back(char((value >> shift) & 0xff));
}

constexpr int connectTimeoutSeconds = 20;

std::string connectionBlock(const QString &user, const QString &password, const QString &role)
{
    // The block is its version byte followed by tag-length-value items.
    std::string dpb(1, char(isc_dpb_version1));
    addDpbString(dpb, isc_dpb_user_name, user.toUtf8());
    addDpbString(dpb, isc_dpb_password, password.toUtf8());
    if (!role.isEmpty())
        addDpbString(dpb, isc_dpb_sql_role_name, role.toUtf8());
    // Statements are written in dialect 3; saying so also makes the server
    // read a role in double quotes as quoted ("r lower"), which it does not
    // when the dialect is left open.
    addDpbNumber(dpb, isc_dpb_sql_dialect, 3);
    // With lc_ctype UTF8 the server sends text as UTF-8, which TField decodes with fromUtf8;
    // utf8_filename lets the database path be passed as UTF-8.
    addDpbString(dpb, isc_dpb_lc_ctype, "UTF8");
    addDpbString(dpb, isc_dpb_utf8_filename, "1");
    // A host that never answers is given up after this many seconds instead
    // of the client library's three minutes.
    addDpbNumber(dpb, isc_dpb_connect_timeout, connectTimeoutSeconds);
    return dpb;
}

}

TSQLConnection::~TSQLConnection()
{
    closeAttachment();
}

QString TSQLConnection::serverAddress() const
{
    return ::serverAddress(Params.value(QStringLiteral("hostname")), Params.value(QStringLiteral("Port")),
                         Params.value(QStringLiteral("database")));
}

void TSQLConnection::Open()
{
    checkFree();
    // Opening a connection that is already open does nothing.
    if (Connected())
        return;
    if (Params.value(QStringLiteral("database")).isEmpty())
        throw DbError(QStringLiteral("No database is given for the connection"));
    const QByteArray address = serverAddress().toUtf8();
    const std::string dpb = connectionBlock(Params.value(QStringLiteral("user_name")),
                                            Params.value(QStringLiteral("Password")),
                                            Params.value(QStringLiteral("RoleName")));
    ISC_STATUS_ARRAY status;
    isc_attach_database(status, short(address.size()), address.constData(), &m_handle,
                        short(dpb.size()), dpb.data());
    // On failure the handle is reset before check throws, so the connection reads as closed and
    // never enters the open list.
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        fbclient::check(status);
    }
    // An explicit open ends any pending reopen on demand.
    m_reopenWhenNeeded = false;
    // The connection is listed only after the handle is set.
    registerOpen();
}

void TSQLConnection::Close()
{
    checkFree();
    m_reopenWhenNeeded = false;
    closeAttachment();
}

// Unlike closeUntilNeeded it skips checkFree; the next reopenIfNeeded attaches again.
void TSQLConnection::dropLost()
{
    closeAttachment();
    m_reopenWhenNeeded = true;
}

void TSQLConnection::closeUntilNeeded()
{
    checkFree();
    closeAttachment();
    m_reopenWhenNeeded = true;
}

// True when the connection can be used: it is already connected, or it was reopened after dropLost
// or closeUntilNeeded. False after Close.
bool TSQLConnection::reopenIfNeeded()
{
    if (Connected())
        return true;
    if (!m_reopenWhenNeeded)
        return false;
    Open();
    return true;
}

void TSQLConnection::endWork()
{
    // Any cancel flag left from an earlier request is cleared before the work ends.
    clearCancel();
    // Copy: closing a query detaches it from the list.
    const auto queries = m_openQueries;
    for (TSQLQuery *query : queries)
        query->Close();
    m_openQueries.clear();
    // The transaction object stays with whoever began it, who frees it; it
    // is rolled back here, so a later commit of it fails instead of
    // pretending to succeed.
    if (m_transaction) {
        m_transaction->rollback();
        setActive(nullptr);
    }
}

void TSQLConnection::closeAttachment()
{
    endWork();
    if (!m_handle)
        return;
    unregisterOpen();
    ISC_STATUS_ARRAY status;
    // On success the client library clears the handle itself; on failure it is cleared here.
    if (isc_detach_database(status, &m_handle))
        m_handle = 0; // a broken attachment is dropped all the same
}

void TSQLConnection::registerOpen()
{
    const std::lock_guard lock(openListMutex);
    openList().push_back(this);
}

void TSQLConnection::unregisterOpen()
{
    const std::lock_guard lock(openListMutex);
    auto &list = openList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TSQLConnection::cancelListed()
{
    // The flag tells clearCancel to reset the attachment's cancel state later.
    m_cancelRequested = true;
    // The handle is read only while the connection is listed, so it is
    // neither being attached nor detached meanwhile.
    FbHandle handle = m_handle;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &handle, fb_cancel_raise);
}

void TSQLConnection::cancelOperation()
{
    const std::lock_guard lock(openListMutex);
    auto &list = openList();
    if (std::find(list.begin(), list.end(), this) != list.end())
        cancelListed();
}

void TSQLConnection::cancelAll()
{
    const std::lock_guard lock(openListMutex);
    for (TSQLConnection *connection : openList())
        connection->cancelListed();
}

void TSQLConnection::clearCancel()
{
    // Acts only when a cancel was requested and the attachment still exists; exchange clears the
    // flag in the same step, so a second call does nothing.
    if (!m_cancelRequested.exchange(false) || !m_handle)
        return;
    ISC_STATUS_ARRAY status;
    // Cancelling is switched off and on again on this attachment, so it ends in the enabled state.
    fb_cancel_operation(status, &m_handle, fb_cancel_disable);
    fb_cancel_operation(status, &m_handle, fb_cancel_enable);
}

void TSQLConnection::claim(const QString &owner)
{
    checkFree();
    m_ownerName = owner;
    // The owner thread stays unset until adopt runs. Until then m_busy is set and no thread id
    // matches, so checkFree refuses every thread, the claiming one included.
    m_owner = std::thread::id();
    m_busy = true;
}

void TSQLConnection::adopt()
{
    m_owner = std::this_thread::get_id();
}

void TSQLConnection::release()
{
    m_busy = false;
    m_owner = std::thread::id();
}

void TSQLConnection::checkFree() const
{
    if (m_busy && m_owner.load() != std::this_thread::get_id())
        throw DbError(QStringLiteral("%1 is running a statement on this connection: "
                                     "wait for it to end, or stop it, and try again.")
                          .arg(m_ownerName));
}

QStringList TSQLConnection::GetTableNames(bool systemTables)
{
    TSQLQuery query(this);
    // Without system tables, only rows whose RDB$SYSTEM_FLAG is 0 or NULL are kept.
    query.SQL = systemTables
        ? QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS ORDER BY RDB$RELATION_NAME")
        : QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_NAME");
    QStringList names;
    for (query.Open(); !query.Eof(); query.Next())
        names << unpaddedName(query.Fields(0).AsString());
    query.Close();
    return names;
}

void TSQLConnection::ExecuteDirect(const QString &sql)
{
    TSQLQuery query(this);
    query.SQL = sql;
    query.ExecSQL();
}

template <typename... Options> std::unique_ptr<TTransaction> TSQLConnection::startTransactionWith(Options... options)
{
    // Attaches if needed; an open connection passes straight through.
    Open();
    // A lost connection is retried once on a fresh attachment, but only while no transaction is
    // active, because dropLost would roll that transaction back.
    try {
        return std::make_unique<TTransaction>(*this, options...);
    } catch (const DbError &error) {
        if (!error.connectionLost() || m_transaction)
            throw;
        dropLost();
        Open();
        return std::make_unique<TTransaction>(*this, options...);
    }
}

std::unique_ptr<TTransaction> TSQLConnection::startTransaction()
{
    return startTransactionWith();
}

void TSQLConnection::setActive(TTransaction *transaction)
{
    // The link is kept on both sides: the old transaction loses m_activeOn before the new one gets
    // it.
    if (m_transaction)
        m_transaction->m_activeOn = nullptr;
    m_transaction = transaction;
    if (m_transaction)
        m_transaction->m_activeOn = this;
}

void TSQLConnection::forget(const TTransaction *transaction)
{
    // Queries running in the transaction are closed before it ends.
    closeQueriesIn(transaction);
    if (m_transaction == transaction)
        setActive(nullptr);
}

std::unique_ptr<TTransaction> TSQLConnection::BeginTransaction()
{
    checkFree();
    // Only one transaction may be active on a connection at a time.
    if (m_transaction)
        throw DbError(QStringLiteral("A transaction is already active on this connection"));
    auto transaction = startTransactionWith();
    setActive(transaction.get());
    return transaction;
}

std::unique_ptr<TTransaction> TSQLConnection::BeginTransaction(const QString &setTransactionStatement)
{
    checkFree();
    if (m_transaction)
        throw DbError(QStringLiteral("A transaction is already active on this connection"));
    auto transaction = startTransactionWith(setTransactionStatement);
    setActive(transaction.get());
    return transaction;
}

void TSQLConnection::closeQueriesIn(const TTransaction *transaction)
{
    const auto queries = m_openQueries;
    for (TSQLQuery *query : queries) {
        if (query->runsIn(transaction))
            query->Close();
    }
}

void TSQLConnection::CommitFreeAndNil(std::unique_ptr<TTransaction> &transaction)
{
    if (!transaction)
        return;
    // Moved out first, so the caller's pointer is null whatever commit does; owned frees the
    // transaction when this returns or throws.
    auto owned = std::move(transaction);
    forget(owned.get());
    owned->commit(); // on failure rolled back, then thrown; freed either way
}

void TSQLConnection::RollbackFreeAndNil(std::unique_ptr<TTransaction> &transaction)
{
    if (!transaction)
        return;
    auto owned = std::move(transaction);
    forget(owned.get());
    owned->rollback();
}

void TSQLConnection::CreateDatabase(const QString &address, const QString &user, const QString &password)
{
    // Through the parameter block rather than a CREATE DATABASE statement,
    // so that it carries the connect timeout as an attachment does.
    // As a CREATE DATABASE statement would: dialect 3 (in the block already), UTF8.
    std::string dpb = connectionBlock(user, password, QString());
    addDpbString(dpb, isc_dpb_set_db_charset, "UTF8");
    const QByteArray path = address.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_create_database(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.data(), 0);
    fbclient::check(status);
    // Only creates the database: the attachment that creation makes is detached at once, and a
    // later Open attaches again.
    isc_detach_database(status, &db);
}

void TSQLConnection::DropDatabase()
{
    // Dropping needs an attachment, so one is opened; the queries and the transaction end, and the
    // connection leaves the list before the drop takes the handle.
    Open();
    endWork();
    unregisterOpen();
    ISC_STATUS_ARRAY status;
    // On failure the connection is closed normally and the error thrown.
    if (isc_drop_database(status, &m_handle)) {
        Close();
        fbclient::check(status);
    }
    // After a successful drop the attachment is gone, so the handle is cleared without detaching.
    m_handle = 0;
}

void TSQLConnection::attach(TSQLQuery *query)
{
    // A query is listed once, however often it attaches.
    if (std::find(m_openQueries.begin(), m_openQueries.end(), query) == m_openQueries.end())
        m_openQueries.push_back(query);
}

void TSQLConnection::detach(TSQLQuery *query)
{
    m_openQueries.erase(std::remove(m_openQueries.begin(), m_openQueries.end(), query), m_openQueries.end());
}
