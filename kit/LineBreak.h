#pragma once

#include <QString>

// Carriage return and line feed: joins the lines of messages and statements.
inline const QString LineBreak = QStringLiteral("\r\n");
