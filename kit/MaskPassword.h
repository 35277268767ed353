#pragma once

#include <QString>

// One "*" per character, so a password is never shown.
QString MaskPassword(const QString &password);
