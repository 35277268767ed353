#pragma once

#include <QString>
#include <stdexcept>

// The program's own failures: each kind (a database error, an unreadable ini
// file, a failed fetch, ...) derives from this, so a screen's default error
// display shows the text whatever the kind.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
