/*
 * Turns the client library's status vectors into readable text and thrown DbError exceptions, and
 * allocates XSQLDA descriptors in byte areas owned by a unique_ptr, which descriptor() reads back
 * as the struct.
 */
#include "session/FbClient.h"

#include "session/DbError.h"

#include <QStringList>
#include <cstring>

namespace fbclient {

QString statusText(const ISC_STATUS *status)
{
    QStringList lines;
    const ISC_STATUS *p = status;
    char buf[1024];
    // fb_interpret moves p past each message it formats and returns zero when none remain, so each
    // message becomes one line.
    while (fb_interpret(buf, sizeof buf, &p) > 0)
        lines << QString::fromUtf8(buf);
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<char[]> newDescriptor(int count)
{
    auto area = std::make_unique<char[]>(XSQLDA_LENGTH(count));
    std::memset(area.get(), 0, XSQLDA_LENGTH(count));
    auto *da = reinterpret_cast<XSQLDA *>(area.get());
    da->version = SQLDA_VERSION1;
    da->sqln = short(count);
    return area;
}

XSQLDA *descriptor(const std::unique_ptr<char[]> &area)
{
    return reinterpret_cast<XSQLDA *>(area.get());
}

void check(const ISC_STATUS *status)
{
    // Failure means the first element is 1 and the error code that follows it is nonzero.
    if (status[0] == 1 && status[1] != 0)
        throw DbError(statusText(status), isc_sqlcode(status), long(status[1]));
}

}
