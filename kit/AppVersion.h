#pragma once

#include <QString>

inline const QString AppVersion = QStringLiteral("1.0.0.0");
