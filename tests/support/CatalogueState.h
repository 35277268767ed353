#pragma once

#include <QStringList>

class TestDatabase;

// What a change may touch, one line per fact, to compare before a change with
// after its undo: the key, unique, foreign key and check constraints with
// their fields, rules and the name and direction of the index under them
// (RDB$RELATION_CONSTRAINTS), NOT NULL constraints by their field (their
// INTEG_n name is new whenever one is made), the tables with their kind
// (persistent or temporary) and comment, the columns with position, type,
// size, character set, NOT NULL, domain, collation, default, identity and
// comment (RDB$RELATION_FIELDS), the indexes that back no constraint (active
// or not), the grants (RDB$USER_PRIVILEGES) and roles (RDB$ROLES) of the
// database, and the users named (SEC$USERS, which the whole test server
// shares) with their names and whether they are active.
QStringList catalogueState(const TestDatabase &db, const QStringList &users = {});
