#pragma once

#include "browse/ResultStore.h"

#include <string>
#include <string_view>

// A result as CSV text (RFC 4180): fields separated by commas, records ended
// by CR LF, a field holding a comma, a double quote, CR or LF between double
// quotes with its double quotes doubled. The text is UTF-8; bytes that are
// not UTF-8 become U+FFFD, as the grid shows them. A NULL is an empty field,
// an empty text a quoted empty one (""), so the two stay apart.
namespace csv {

void appendField(std::string &out, std::string_view value, ResultStore::Mark mark = ResultStore::Mark::Text);
// The column names as the first record.
void appendHeader(std::string &out, const ResultStore &store);
void appendRecord(std::string &out, const ResultStore &store, int64_t row);

}
