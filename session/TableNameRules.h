#pragma once

#include <QString>
#include <optional>

// How typed names (tables, fields, keys, users, roles) are tidied while they
// are typed or before they go into a statement: the one place for these rules.
// Upper-casing touches the letters a to z only, as the server does with an
// unquoted name, so other letters (which it refuses unquoted anyway) reach it
// as typed.

// Whether a name edit also upper-cases what is typed (the key editor's) or
// keeps the letters as typed (every other name edit).
enum class NameCase { AsTyped, Upper };

// One rewrite of a name as it is being typed: a leading space trims the text,
// else a leading "_" is dropped, else every space becomes "_" (and, for
// NameCase::Upper, a to z become A to Z). A settled name comes back unchanged.
// An edit that assigns the result to itself runs its change handler again, so
// the rules repeat until the text stops changing.
QString nextNameRewrite(const QString &text, NameCase letters = NameCase::AsTyped);

// The text once nextNameRewrite no longer changes it.
QString settledName(const QString &text, NameCase letters = NameCase::AsTyped);

// The letters a to z upper-cased, every other character as it stands.
QString upperCaseAscii(const QString &text);

// Surrounding white space removed, then every space replaced by "_".
QString tidyName(const QString &text);

// A whole number written as decimal digits with an optional sign, surrounding
// white space allowed; none when the text is not one or does not fit an int.
std::optional<int> wholeNumber(const QString &text);
