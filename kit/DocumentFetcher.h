#pragma once

#include <QByteArray>
#include <QString>

// Fetching a small document from an http or https address: bounded in time
// and size, see DocumentFetch. Throws FetchError.
class DocumentFetcher {
public:
    virtual ~DocumentFetcher() = default;
    virtual QByteArray fetch(const QString &url) = 0;
};
