/*
 * Keeps a result's text in blocks of at most 4096 rows, with each column's values in one string
 * plus an end offset per row. Rows arrive in the current block through valueBuffer, setNull and
 * endRow, and endRow seals the block when it is full. sealBlock trims the block and opens the next
 * one with capacity guessed from the last. takeRows moves the blocks out as a Batch, and append
 * splices one in with shifted first rows. value and mark find a row's block by binary search on
 * firstRow.
 */
#include "browse/ResultStore.h"

#include <algorithm>

namespace {

// Rows per block; a block is closed sooner when a column's text grows past
// maxBlockText, so every end offset fits in 32 bits.
constexpr int blockRows = 4096;
constexpr size_t maxBlockText = size_t(1) << 30;

}

void ResultStore::reset(std::vector<std::string> names)
{
    m_names = std::move(names);
    m_blocks.clear();
    m_current = nullptr;
    // Zero means there is no guess yet, so the first block reserves nothing.
    m_expected.assign(m_names.size(), 0);
    m_rowNulls.assign(m_names.size(), false);
    m_rows = 0;
    m_textBytes = 0;
    for (const auto &name : m_names)
        m_textBytes += name.size();
    openBlock();
}

void ResultStore::openBlock()
{
    auto block = std::make_unique<Block>();
    block->firstRow = m_rows;
    block->columns.resize(m_names.size());
    for (size_t c = 0; c < m_names.size(); ++c) {
        // Offsets are allocated for a full block at once, so endRow never has to grow them.
        block->columns[c].ends = std::make_unique<uint32_t[]>(blockRows);
        if (m_expected[c])
            block->columns[c].text.reserve(m_expected[c]);
    }
    m_current = block.get();
    m_blocks.push_back(std::move(block));
}

void ResultStore::sealBlock()
{
    for (size_t c = 0; c < m_current->columns.size(); ++c) {
        std::string &text = m_current->columns[c].text;
        // The next block is likely much like this one: reserve a little more up front.
        m_expected[c] = text.size() + text.size() / 8 + 64;
        // Spare capacity beyond about a sixteenth plus 64 bytes is given back; for 8000 bytes, any
        // capacity above 8564 is shrunk.
        if (text.capacity() > text.size() + text.size() / 16 + 64)
            text.shrink_to_fit();
    }
    openBlock();
}

void ResultStore::endRow()
{
    Block &block = *m_current;
    const int index = block.rows;
    // The row at index 4095 makes the 4096th and fills the block.
    bool full = index + 1 >= blockRows;
    for (size_t c = 0; c < block.columns.size(); ++c) {
        BlockColumn &column = block.columns[c];
        const size_t start = index ? column.ends[size_t(index - 1)] : 0;
        // No bytes were added since the previous row's end, so the value is NULL or empty. It is
        // stored as one blank so every value has a length, and its mark says which of the two it
        // is.
        if (column.text.size() == start) {
            column.text.push_back(' ');
            if (!column.marks) {
                // Marks are made only at a column's first NULL or empty value in the block; the
                // earlier rows were text, hence the fill.
                column.marks = std::make_unique<uint8_t[]>(blockRows);
                std::fill_n(column.marks.get(), blockRows, uint8_t(Mark::Text));
            }
            column.marks[size_t(index)] = uint8_t(m_rowNulls[c] ? Mark::Null : Mark::Empty);
        } else if (column.marks) {
            column.marks[size_t(index)] = uint8_t(Mark::Text);
        }
        m_rowNulls[c] = false;
        // The blank stored for a NULL or empty value is counted too.
        m_textBytes += column.text.size() - start;
        column.ends[size_t(index)] = uint32_t(column.text.size());
        full = full || column.text.size() >= maxBlockText;
    }
    ++block.rows;
    ++m_rows;
    if (full)
        sealBlock();
}

void ResultStore::discardRow()
{
    Block &block = *m_current;
    for (auto &column : block.columns)
        column.text.resize(block.rows ? column.ends[size_t(block.rows - 1)] : 0);
    m_rowNulls.assign(m_rowNulls.size(), false);
}

std::string_view ResultStore::value(int column, int64_t row) const
{
    // An out-of-range position gives an empty view, not an error.
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return {};
    // The last block whose first row is at or before the row.
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
                               [](int64_t r, const std::unique_ptr<Block> &b) { return r < b->firstRow; });
    // The row is below m_rows and the first block starts at row 0, so some block qualifies and it
    // - 1 is in range.
    const Block &block = **(it - 1);
    const auto index = size_t(row - block.firstRow);
    const BlockColumn &col = block.columns[size_t(column)];
    const size_t start = index ? col.ends[index - 1] : 0;
    return std::string_view(col.text.data() + start, col.ends[index] - start);
}

ResultStore::Mark ResultStore::mark(int column, int64_t row) const
{
    if (column < 0 || column >= columnCount() || row < 0 || row >= m_rows)
        return Mark::Text;
    auto it = std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
                               [](int64_t r, const std::unique_ptr<Block> &b) { return r < b->firstRow; });
    const Block &block = **(it - 1);
    const BlockColumn &col = block.columns[size_t(column)];
    return col.marks ? Mark(col.marks[size_t(row - block.firstRow)]) : Mark::Text;
}

uint64_t ResultStore::heldBytes() const
{
    uint64_t total = 0;
    for (const auto &block : m_blocks) {
        // A block handed over unfinished keeps only the offsets it uses.
        const size_t offsets = block.get() == m_current || block->rows == blockRows ? blockRows : size_t(block->rows);
        for (const auto &column : block->columns)
            total += column.text.capacity() + offsets * (sizeof(uint32_t) + (column.marks ? 1 : 0));
    }
    return total;
}

ResultStore::Batch::~Batch() = default;

ResultStore::Batch ResultStore::takeRows()
{
    Batch batch;
    if (m_rows == 0)
        return batch;
    if (m_current->rows == 0) {
        // An empty block in progress has no rows to hand over and is dropped.
        m_blocks.pop_back(); // the empty block in progress stays here
    } else {
        const auto rows = size_t(m_current->rows);
        for (auto &column : m_current->columns) {
            column.text.shrink_to_fit();
            auto ends = std::make_unique<uint32_t[]>(rows);
            std::copy(column.ends.get(), column.ends.get() + rows, ends.get());
            column.ends = std::move(ends);
            if (column.marks) {
                auto marks = std::make_unique<uint8_t[]>(rows);
                std::copy(column.marks.get(), column.marks.get() + rows, marks.get());
                column.marks = std::move(marks);
            }
        }
    }
    batch.m_blocks = std::move(m_blocks);
    batch.m_rows = m_rows;
    uint64_t header = 0;
    for (const auto &name : m_names)
        header += name.size();
    // The column names' bytes stay counted in this store, not in the batch.
    batch.m_textBytes = m_textBytes - header;
    m_blocks.clear();
    m_rows = 0;
    m_textBytes = header;
    openBlock();
    return batch;
}

void ResultStore::append(Batch batch)
{
    if (batch.empty())
        return;
    // The block in progress here is empty (rows come only by batches): it
    // goes, and comes back after the batch's blocks.
    if (m_current && m_current->rows == 0 && !m_blocks.empty() && m_blocks.back().get() == m_current)
        m_blocks.pop_back();
    for (auto &block : batch.m_blocks) {
        // Batch rows are numbered from 0, so with 10000 rows here a batch block starting at 4096
        // becomes 14096.
        block->firstRow += m_rows;
        m_blocks.push_back(std::move(block));
    }
    m_rows += batch.m_rows;
    m_textBytes += batch.m_textBytes;
    openBlock();
}
