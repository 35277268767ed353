/*
 * Shows a query's rows from a ResultStore as a flat Qt table that grows while rows arrive. begin
 * resets the model to the new column names, append adds batches to the store without telling the
 * views, and publish tells the views about every row added since its last call. m_published is the
 * number of rows the views know about; until the first one arrives, a single empty row stands in,
 * and showBlank shows an empty grid instead. Cells addresses the header as row 0 for whole values.
 */
#include "browse/ui/ResultModel.h"

#include <limits>

namespace {

// A cell draws at most this many characters; Cells() gives the whole value.
constexpr qsizetype shownCharacters = 4096;

QString text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

}

ResultModel::ResultModel(QObject *parent) : QAbstractTableModel(parent) {}

void ResultModel::showBlank(int columns, int rows)
{
    beginResetModel();
    m_store.clear();
    m_blank = true;
    m_blankColumns = qMax(0, columns);
    // At least 2, because rowCount shows m_blankRows - 1; for example showBlank(3, 10) gives 3
    // columns and 9 rows.
    m_blankRows = qMax(2, rows);
    m_published = 0;
    endResetModel();
}

void ResultModel::begin(std::vector<std::string> names)
{
    beginResetModel();
    m_store.reset(std::move(names));
    m_blank = false;
    m_published = 0;
    endResetModel();
}

void ResultModel::append(ResultStore::Batch batch)
{
    // Rows stay unseen until publish, so the views' row count changes only inside the insert
    // notifications.
    m_store.append(std::move(batch));
}

void ResultModel::publish()
{
    // Capped just below the largest int, because Qt addresses rows as int.
    const int64_t rows = qMin<int64_t>(m_store.rowCount(), std::numeric_limits<int>::max() - 1);
    if (rows <= m_published)
        return;
    // The empty row that stood for "no records" becomes the first record.
    if (m_published == 0) {
        // For example, a first publish with 100 stored rows refreshes row 0, which was already
        // shown empty, and then inserts rows 1 to 99.
        m_published = 1;
        if (columnCount() > 0)
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
    }
    if (rows > m_published) {
        beginInsertRows({}, int(m_published), int(rows - 1));
        m_published = rows;
        endInsertRows();
    }
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_blank)
        return m_blankRows - 1;
    // Never fewer than one row; before anything is published that row is empty.
    return int(qMax<int64_t>(1, m_published));
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_blank ? m_blankColumns : m_store.columnCount();
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || m_blank || !index.isValid() || index.row() >= m_published)
        return {};
    const std::string_view value = m_store.value(index.column(), index.row());
    // Only values longer than three times the limit in bytes are cut: the cut starts at 4096 bytes
    // and steps back over UTF-8 continuation bytes (10xxxxxx) so it falls on the start of a
    // character, and an ellipsis is added; shorter values are shown whole.
    if (value.size() > size_t(shownCharacters) * 3) {
        size_t cut = size_t(shownCharacters);
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character
        return text(value.substr(0, cut)) + QChar(0x2026);
    }
    return text(value);
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (m_blank || section < 0 || section >= m_store.columnCount())
        return QString();
    return text(m_store.columnName(section));
}

Qt::ItemFlags ResultModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Row 0 is the header and row r is record r - 1; a row beyond those published gives an empty
// string.
QString ResultModel::Cells(int column, int row) const
{
    if (m_blank || column < 0 || column >= m_store.columnCount())
        return QString();
    if (row == 0)
        return text(m_store.columnName(column));
    if (row - 1 >= m_published)
        return QString();
    return text(m_store.value(column, row - 1));
}
