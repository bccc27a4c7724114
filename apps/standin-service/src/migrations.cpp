#include "migrations.h"

#include <string>
#include <vector>

namespace kova {

namespace {

// Append new steps at the end; never edit a step that has shipped.
const std::vector<std::string>& migrationSteps() {
  // The first script creates every table at once, and its seq columns use AUTOINCREMENT so
  // insertion order can be read back from them. The second script keeps only the highest seq, the
  // latest insert, for each loop and local date, because creating the unique index while rows
  // still repeat would fail. The third script records code sends in a table of their own, keyed by
  // user and time.
  static const std::vector<std::string> steps = {
      R"(CREATE TABLE users (
           id TEXT PRIMARY KEY,
           email TEXT NOT NULL UNIQUE COLLATE NOCASE,
           password_hash TEXT NOT NULL,
           username TEXT,
           dob TEXT,
           biological_sex TEXT,
           onboarded INTEGER NOT NULL DEFAULT 0,
           created_at TEXT NOT NULL);
         CREATE TABLE sessions (
           token_digest TEXT PRIMARY KEY,
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           created_at TEXT NOT NULL);
         CREATE TABLE calibrations (
           id TEXT PRIMARY KEY,
           visitor_digest TEXT,
           user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
           status TEXT NOT NULL,
           answers TEXT NOT NULL,
           activated_at TEXT,
           expires_at TEXT NOT NULL,
           created_at TEXT NOT NULL,
           updated_at TEXT NOT NULL);
         CREATE INDEX calibrations_by_user ON calibrations(user_id);
         CREATE INDEX calibrations_by_visitor ON calibrations(visitor_digest);
         CREATE TABLE conversations (
           id TEXT PRIMARY KEY,
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           title TEXT NOT NULL,
           summary TEXT,
           created_at TEXT NOT NULL,
           updated_at TEXT NOT NULL,
           last_message_at TEXT);
         CREATE INDEX conversations_by_user ON conversations(user_id);
         CREATE TABLE messages (
           seq INTEGER PRIMARY KEY AUTOINCREMENT,
           id TEXT NOT NULL UNIQUE,
           conversation_id TEXT NOT NULL REFERENCES conversations(id) ON DELETE CASCADE,
           user_id TEXT NOT NULL,
           role TEXT NOT NULL,
           content TEXT NOT NULL,
           tool_displays TEXT NOT NULL,
           created_at TEXT NOT NULL);
         CREATE INDEX messages_by_conversation ON messages(conversation_id);
         CREATE TABLE goals (
           seq INTEGER PRIMARY KEY AUTOINCREMENT,
           id TEXT NOT NULL UNIQUE,
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           body TEXT NOT NULL);
         CREATE TABLE goal_loops (
           seq INTEGER PRIMARY KEY AUTOINCREMENT,
           id TEXT NOT NULL UNIQUE,
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           goal_id TEXT NOT NULL REFERENCES goals(id) ON DELETE CASCADE,
           body TEXT NOT NULL);
         CREATE TABLE attempts (
           seq INTEGER PRIMARY KEY AUTOINCREMENT,
           id TEXT NOT NULL UNIQUE,
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           goal_id TEXT NOT NULL,
           loop_id TEXT NOT NULL REFERENCES goal_loops(id) ON DELETE CASCADE,
           local_date TEXT NOT NULL,
           body TEXT NOT NULL);
         CREATE TABLE garmin_links (
           user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
           email TEXT NOT NULL,
           saved_at TEXT NOT NULL);
         CREATE TABLE provider_links (
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           provider TEXT NOT NULL,
           saved_at TEXT NOT NULL,
           PRIMARY KEY (user_id, provider));
         CREATE TABLE consent_requests (
           state_digest TEXT PRIMARY KEY,
           provider TEXT NOT NULL,
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           expires_at TEXT NOT NULL);
         CREATE TABLE weather_locations (
           user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
           body TEXT NOT NULL,
           saved_at TEXT NOT NULL);
         CREATE TABLE whatsapp_links (
           user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
           status TEXT NOT NULL,
           phone TEXT,
           code_digest TEXT,
           expires_at TEXT,
           attempts_remaining INTEGER);)",
      // One attempt per loop and night; older duplicates made by racing requests go.
      R"(DELETE FROM attempts WHERE seq NOT IN
           (SELECT max(seq) FROM attempts GROUP BY loop_id, local_date);
         CREATE UNIQUE INDEX attempts_one_per_night ON attempts(loop_id, local_date);)",
      // Code sends outlive an unlink, so unlinking cannot reset the per-account limit.
      R"(CREATE TABLE whatsapp_code_sends (
           user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           sent_at TEXT NOT NULL);
         CREATE INDEX whatsapp_code_sends_by_user ON whatsapp_code_sends (user_id, sent_at);)",
  };
  return steps;
}

}  // namespace

void applyMigrations(Database& database) {
  const auto& steps = migrationSteps();
  // A fresh database reports user_version 0, so every step runs, while a version at or beyond the
  // list's size runs none.
  const auto version = database.queryOne("PRAGMA user_version")->integer(0);
  for (auto step = static_cast<std::size_t>(version); step < steps.size(); ++step) {
    // If a script fails, its transaction also rolls back the version bump, so the same step is
    // tried again on the next start rather than skipped.
    database.transaction([&] {
      database.executeScript(steps[step]);
      // Setting the version inside the transaction ties it to the script's success, since SQLite
      // keeps user_version in the database header and the rollback restores it.
      database.executeScript("PRAGMA user_version = " + std::to_string(step + 1));
    });
  }
}

}  // namespace kova
