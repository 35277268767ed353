#pragma once

#include <QString>
#include <QStringList>

// A value as an SQL string literal: between single quotes, with every quote
// inside it doubled so it cannot end the literal early.
QString sqlQuoted(const QString &value);

// True for a name that Firebird reads back as itself when written bare:
// A-Z first, then A-Z, 0-9, "_" or "$", and not a reserved word.
bool plainIdentifier(const QString &name);

// A name read from the database as it must stand in a statement: a plain
// identifier bare, any other between double quotes with its double quotes
// doubled. Without this "orders" and ORDERS, or "My Table" and MY_TABLE, are
// the same table to the server.
QString sqlIdentifier(const QString &name);

// A typed name that a list lookup matched to a listed one, as it goes into a
// statement: as typed when the server reads it unquoted as that very name
// (manager for MANAGER), otherwise the listed name as an identifier (a typed
// Sales for the listed "sales"), so the statement acts on the listed object.
QString sqlIdentifierFor(const QString &typed, const QString &listed);

// A name read from a CHAR column of the system tables (RDB$RELATION_NAME and
// its kin) without the blanks the server pads it with on the right. Only the
// right end: a leading blank is part of a quoted name, and " X" is not X.
QString unpaddedName(const QString &stored);

// SQL text as it may be kept (a history of statements): wherever the word
// PASSWORD stands in code, every quoted string after it up to the end of
// its statement (";"), and the bare word right after it, become one "*" per
// character; so does every comment or quoted string that mentions PASSWORD
// itself. Quotes, comment marks and the rest stay as typed.
QString maskPasswords(const QString &sql);

// A word that an editor shows as a keyword: Firebird 3's reserved words and
// the other keywords scripts commonly use, in any letter case.
bool sqlKeyword(QStringView word);
