#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One column's values in a block: their text end to end, and where each ends;
// for a column with a NULL or an empty value in the block, a mark per value
// (ResultStore::Mark), otherwise none.
struct BlockColumn {
    std::string text;
    std::unique_ptr<uint32_t[]> ends;
    std::unique_ptr<uint8_t[]> marks;
};

// A run of consecutive rows of a ResultStore.
struct Block {
    int64_t firstRow = 0;
    int rows = 0;
    std::vector<BlockColumn> columns;
};

// A query result held as text, column by column: the values of a column are
// UTF-8 bytes laid end to end, with one end offset per value. Rows are kept
// in blocks so the store grows without copying what it already holds, and a
// finished block keeps no spare capacity: the memory is the text plus four
// bytes per value. A NULL or empty value is stored as one blank, marked as
// such, so a reader can tell it from a value of one blank.
class ResultStore {
public:
    enum class Mark : uint8_t { Text, Null, Empty };

    ResultStore() = default;
    ResultStore(const ResultStore &) = delete;
    ResultStore &operator=(const ResultStore &) = delete;

    // Starts a new result with these field names and no rows.
    void reset(std::vector<std::string> names);
    void clear() { reset({}); }

    int columnCount() const { return int(m_names.size()); }
    int64_t rowCount() const { return m_rows; }
    const std::string &columnName(int column) const { return m_names[size_t(column)]; }
    std::string_view value(int column, int64_t row) const;
    // Whether the value is NULL or empty (its text is then one blank).
    Mark mark(int column, int64_t row) const;

    // Appending a row: append each column's bytes to valueBuffer(column) in
    // column order (nothing for a NULL, which setNull marks), then call endRow().
    std::string &valueBuffer(int column) { return m_current->columns[size_t(column)].text; }
    void setNull(int column) { m_rowNulls[size_t(column)] = true; }
    void endRow();
    // Drops what was appended since the last endRow (a row that failed half way).
    void discardRow();

    // Rows handed from the store that reads them (in a worker thread) to the
    // store that shows them, whole blocks moved, nothing copied.
    class Batch {
    public:
        Batch() = default;
        Batch(Batch &&) = default;
        Batch &operator=(Batch &&) = default;
        ~Batch();
        int64_t rowCount() const { return m_rows; }
        bool empty() const { return m_rows == 0; }

    private:
        friend class ResultStore;
        std::vector<std::unique_ptr<Block>> m_blocks;
        int64_t m_rows = 0;
        uint64_t m_textBytes = 0;
    };
    // Takes every row appended so far (the block in progress closed early)
    // and leaves the store with the same columns and no rows.
    Batch takeRows();
    // Appends the rows of a batch read for the same columns.
    void append(Batch batch);

    // Bytes of the values' text (header included), as a reader of the result would count them.
    uint64_t textBytes() const { return m_textBytes; }
    // Bytes held for the values: text, offsets and spare capacity.
    uint64_t heldBytes() const;

private:
    void openBlock();
    void sealBlock();

    std::vector<std::string> m_names;
    std::vector<std::unique_ptr<Block>> m_blocks;
    Block *m_current = nullptr;
    std::vector<size_t> m_expected; // capacity to reserve per column, from the last block
    std::vector<bool> m_rowNulls;   // the row being appended: the columns set NULL
    int64_t m_rows = 0;
    uint64_t m_textBytes = 0;
};
