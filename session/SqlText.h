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

// SQL text as it may be kept or shown (the console's history, the journal):
// the value after the word PASSWORD in code (a quoted string, a q-string, a
// quoted name or a bare word, and each piece joined to it by "||") becomes one
// "*" per character of the password as the server reads it; so does all of a
// string or comment that gives a password itself: PASSWORD followed by ":",
// "=" or a quote, as in EXECUTE STATEMENT 'ALTER USER U PASSWORD ''x''' or
// "-- password: x". Nothing else is touched: the other values of the
// statement (FIRSTNAME 'Ann') stay, so a kept statement still does what it
// did, and quotes, comment marks and the rest stay as typed, also where the
// text ends inside a quote.
QString maskPasswords(const QString &sql);

// A word that an editor shows as a keyword: Firebird 3's reserved words and
// the other keywords scripts commonly use, in any letter case.
bool sqlKeyword(QStringView word);
