/*
 * Reads one column of a TSQLQuery's current row out of the Firebird output descriptor and turns it
 * into text. A TField keeps only the query and the column index, and looks the descriptor up again
 * on every call, so it reports whatever the query's output area holds at that moment. kindOf maps
 * the SQL type to a FieldKind once, at construction. appendUtf8 converts the raw bytes by type,
 * hands numbers, dates and octet text to valuetext, and reads text blobs segment by segment
 * through the query's database and transaction handles.
 */
#include "session/TField.h"

#include "session/DbError.h"
#include "session/FbClient.h"
#include "session/TSQLQuery.h"
#include "session/ValueText.h"

namespace {

// Character set id whose text is shown as hex rather than as characters.
constexpr int charsetOctets = 1;

FieldKind kindOf(const XSQLVAR &var)
{
    // A negative scale, or subtype 1 or 2 on an integer type, marks NUMERIC or DECIMAL, which
    // becomes Bcd: NUMERIC(9,2) arrives as SQL_LONG with scale -2.
    const bool exact = var.sqlscale < 0 || var.sqlsubtype == 1 || var.sqlsubtype == 2;
    // The low bit of sqltype only flags a nullable column, so it is masked off before the type is
    // compared.
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
    case SQL_VARYING: return FieldKind::String;
    case SQL_SHORT: return exact ? FieldKind::Bcd : FieldKind::SmallInt;
    case SQL_LONG: return exact ? FieldKind::Bcd : FieldKind::Integer;
    case SQL_INT64: return exact ? FieldKind::Bcd : FieldKind::LargeInt;
    case SQL_FLOAT: return FieldKind::Single;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return var.sqlscale < 0 ? FieldKind::Bcd : FieldKind::Float;
    case SQL_TYPE_DATE: return FieldKind::Date;
    case SQL_TYPE_TIME: return FieldKind::Time;
    case SQL_TIMESTAMP: return FieldKind::Timestamp;
    case SQL_BLOB: return var.sqlsubtype == 1 ? FieldKind::Memo : FieldKind::Blob;
    case SQL_BOOLEAN: return FieldKind::Boolean;
    default: return FieldKind::Unknown;
    }
}

int bytesPerChar(int charset)
{
    switch (charset) {
    case 4: return 4; // UTF8
    case 3: return 3; // UNICODE_FSS
    default: return 1;
    }
}

const XSQLVAR &variable(const std::unique_ptr<char[]> &resultArea, int index)
{
    return fbclient::descriptor(resultArea)->sqlvar[index];
}

template <typename T> T read(const char *data)
{
    // memcpy rather than a pointer cast, since sqldata need not be aligned for T.
    T value;
    memcpy(&value, data, sizeof value);
    return value;
}

}

TField::TField(TSQLQuery &query, int index) : m_query(query), m_index(index)
{
    const XSQLVAR &var = variable(m_query.m_outArea, m_index);
    m_name = QString::fromUtf8(var.aliasname, var.aliasname_length);
    m_kind = kindOf(var);
}

int TField::Size() const
{
    const XSQLVAR &var = variable(m_query.m_outArea, m_index);
    const int type = var.sqltype & ~1;
    if (type != SQL_TEXT && type != SQL_VARYING)
        return 0;
    // sqllen counts bytes, and the low byte of sqlsubtype holds the character set: a UTF8 CHAR(10)
    // has sqllen 40 and Size 10.
    return var.sqllen / bytesPerChar(var.sqlsubtype & 0xFF);
}

bool TField::IsNull() const
{
    const XSQLVAR &var = variable(m_query.m_outArea, m_index);
    // sqlind is null for a column that cannot be NULL; a negative indicator marks NULL.
    return var.sqlind && *var.sqlind < 0;
}

QString TField::AsString() const
{
    std::string text;
    appendUtf8(text);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void TField::appendUtf8(std::string &out) const
{
    if (IsNull())
        return;
    const XSQLVAR &var = variable(m_query.m_outArea, m_index);
    const char *data = var.sqldata;
    switch (var.sqltype & ~1) {
    case SQL_TEXT: {
        const int charset = var.sqlsubtype & 0xFF;
        if (charset == charsetOctets) {
            valuetext::appendHex(out, data, size_t(var.sqllen));
            break;
        }
        const int perChar = bytesPerChar(charset);
        if (perChar == 1) {
            out.append(data, size_t(var.sqllen));
            break;
        }
        // A multi-byte CHAR(n) arrives padded to its byte length: keep n characters.
        size_t end = size_t(var.sqllen);
        while (end > 0 && data[end - 1] == ' ')
            --end;
        int characters = 0;
        for (size_t i = 0; i < end; ++i)
            characters += (static_cast<unsigned char>(data[i]) & 0xC0) != 0x80;
        out.append(data, end);
        const int declared = var.sqllen / perChar;
        // Blanks are put back only up to the declared count. A UTF8 CHAR(3) holding é has sqllen
        // 12: two bytes for é, then ten blanks. That gives end 2, one character and declared 3, so
        // two blanks are appended.
        if (characters < declared)
            out.append(size_t(declared - characters), ' ');
        break;
    }
    case SQL_VARYING: {
        // A VARCHAR starts with its byte length in two bytes, followed by the bytes themselves.
        const auto length = size_t(read<unsigned short>(data));
        if ((var.sqlsubtype & 0xFF) == charsetOctets)
            valuetext::appendHex(out, data + 2, length);
        else
            out.append(data + 2, length);
        break;
    }
    // The raw integer goes out with its scale, since a Bcd column is stored as an integer with a
    // negative scale.
    case SQL_SHORT: valuetext::appendScaled(out, read<short>(data), var.sqlscale); break;
    case SQL_LONG: valuetext::appendScaled(out, read<ISC_LONG>(data), var.sqlscale); break;
    case SQL_INT64: valuetext::appendScaled(out, read<ISC_INT64>(data), var.sqlscale); break;
    case SQL_FLOAT: valuetext::appendFloat(out, read<float>(data)); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: valuetext::appendDouble(out, read<double>(data)); break;
    case SQL_TYPE_DATE: valuetext::appendDate(out, read<ISC_DATE>(data)); break;
    case SQL_TYPE_TIME: valuetext::appendTime(out, read<ISC_TIME>(data)); break;
    case SQL_TIMESTAMP: {
        const auto ts = read<ISC_TIMESTAMP>(data);
        valuetext::appendTimestamp(out, ts.timestamp_date, ts.timestamp_time);
        break;
    }
    case SQL_BOOLEAN: out.append(read<FB_BOOLEAN>(data) ? "TRUE" : "FALSE"); break;
    case SQL_BLOB: {
        // Only text blobs (subtype 1) are read; any other blob shows a placeholder.
        if (var.sqlsubtype != 1) {
            out.append("(BLOB)");
            break;
        }
        ISC_QUAD id = read<ISC_QUAD>(data);
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        // Needs the query's open database and transaction handles; a failure to open throws
        // through check.
        isc_open_blob2(status, m_query.dbHandle(), m_query.trHandle(), &blob, &id, 0, nullptr);
        fbclient::check(status);
        char segment[32768];
        unsigned short length = 0;
        for (;;) {
            // isc_segment means the buffer held only part of a segment, and it still delivers
            // data, so both it and 0 append and go on; any other result, the end of the blob
            // included, stops the loop.
            const ISC_STATUS rc = isc_get_segment(status, &blob, &length, sizeof segment, segment);
            if (rc != 0 && rc != isc_segment)
                break;
            out.append(segment, length);
        }
        // The end of the blob is the normal finish, and anything else is an error. The error is
        // raised only after the blob is closed. closeStatus is kept apart so that closing does not
        // overwrite it.
        const bool failed = status[1] != 0 && status[1] != isc_segstr_eof;
        ISC_STATUS_ARRAY closeStatus;
        isc_close_blob(closeStatus, &blob);
        if (failed)
            fbclient::check(status);
        break;
    }
    case SQL_ARRAY: out.append("(ARRAY)"); break;
    default: out.append("(?)"); break;
    }
}
