#pragma once

#include "database.h"

namespace kova {

// Brings the schema up to date; each numbered step runs once, recorded in PRAGMA user_version.
void applyMigrations(Database& database);

}  // namespace kova
