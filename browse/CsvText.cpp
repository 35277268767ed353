/*
 * Writes store values as CSV into a caller's byte string. appendHeader and appendRecord join
 * fields with commas and end each record with CR LF, and appendField decides how each value is
 * written from its mark.
 */
#include "browse/CsvText.h"

#include <QString>

namespace csv {

namespace {

bool ascii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool needsQuotes(std::string_view text)
{
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

}

void appendField(std::string &out, std::string_view value, ResultStore::Mark mark)
{
    // A NULL writes nothing at all, while an empty value writes two double quotes.
    if (mark == ResultStore::Mark::Null)
        return;
    if (mark == ResultStore::Mark::Empty) {
        out += "\"\"";
        return;
    }
    std::string valid;
    // Pure ASCII is already valid UTF-8, so only other text pays for the conversion.
    if (!ascii(value)) {
        // Through QString and back: invalid sequences become U+FFFD.
        const QByteArray bytes = QString::fromUtf8(value.data(), qsizetype(value.size())).toUtf8();
        valid.assign(bytes.constData(), size_t(bytes.size()));
        value = valid;
    }
    if (!needsQuotes(value)) {
        out += value;
        return;
    }
    out += '"';
    // Each double quote is doubled, so a"b,c is written as "a""b,c".
    for (const char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendHeader(std::string &out, const ResultStore &store)
{
    for (int c = 0; c < store.columnCount(); ++c) {
        if (c)
            out += ',';
        // Names go with the default Text mark, so an empty name becomes an empty unquoted field.
        appendField(out, store.columnName(c));
    }
    out += "\r\n";
}

void appendRecord(std::string &out, const ResultStore &store, int64_t row)
{
    for (int c = 0; c < store.columnCount(); ++c) {
        if (c)
            out += ',';
        appendField(out, store.value(c, row), store.mark(c, row));
    }
    out += "\r\n";
}

}
