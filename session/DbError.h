#pragma once

#include "kit/Error.h"

#include <QString>

// Raised by the data layer for every failure: a server error carries the
// server's own text and codes, a local failure (no such table, no connection)
// a text of ours with code 0. The data layer never shows anything itself.
class DbError : public Error {
public:
    explicit DbError(const QString &text, long sqlCode = 0, long gdsCode = 0)
        : Error(text), m_sqlCode(sqlCode), m_gdsCode(gdsCode) {}

    long sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    // The attachment is gone (shut down, killed, network lost): the
    // connection is only good for closing and opening again.
    bool connectionLost() const;
    // The operation was stopped by TSQLConnection::cancelOperation.
    bool cancelled() const;

private:
    long m_sqlCode;
    long m_gdsCode;
};
