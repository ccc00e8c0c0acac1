#pragma once

// The families of SQL Server functions that registerFunctions() puts on a handle, each in its own
// source, and the helpers they share for reading arguments and giving results.

#include "sqliteapi.h"

#include <QString>

#include <initializer_list>

namespace platform::sqlite::fn {

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Entry {
    const char* name;
    int args; // -1: any number
    Function fn;
    bool deterministic = true;
};
void add(sqlite3* db, std::initializer_list<Entry> entries);

void registerCollation(sqlite3* db);        // mssqlcollation.cpp
void registerTextFunctions(sqlite3* db);    // textfunctions.cpp
void registerDateFunctions(sqlite3* db);    // datefunctions.cpp
void registerConvertFunctions(sqlite3* db); // convertfunctions.cpp
void registerLike(sqlite3* db);             // likefunction.cpp

// Arguments and results
bool anyNull(int argc, sqlite3_value** argv);
QString textOf(sqlite3_value* v);
void resultText(sqlite3_context* ctx, const QString& s);
void resultError(sqlite3_context* ctx, const QString& message);
// A whole number argument (lengths, counts, positions): reals are cut toward zero.
qint64 integerOf(sqlite3_value* v);

// Folded copy of a text (case and accents away), one unit for one unit, so that positions stay
// the same: 'Á', 'á' and 'a' are one letter.
QString folded(const QString& s);

} // namespace platform::sqlite::fn
