/*
 * Data access for the service. Each Store method runs one SQL statement through db_ with bound
 * parameters and turns the rows into record structs or JSON bodies. Users, calibrations,
 * conversations and messages map column by column. Goals, loops, attempts and weather locations
 * are kept as whole JSON documents in a body column, with a few keys copied into their own columns
 * for filtering. Consuming and counting steps use single statements (DELETE or UPDATE with
 * RETURNING, INSERT with a SELECT guard), so each check and its change happen together.
 */
#include "store.h"

namespace kova {

namespace {

// Reads by position: the indexes follow kUserColumns, and the argument order follows the fields of
// User.
User readUser(const SqlRow& row) {
  return User{row.text(0),         row.text(1),         row.text(2),         row.optionalText(3),
              row.optionalText(4), row.optionalText(5), row.integer(6) != 0, row.text(7)};
}

// Every user query shares this list, so readUser's indexes always line up.
constexpr const char* kUserColumns =
    "id, email, password_hash, username, dob, biological_sex, onboarded, created_at";

Calibration readCalibration(const SqlRow& row) {
  // The answers column is parsed as JSON; malformed text makes json::parse throw.
  return Calibration{row.text(0),
                     row.optionalText(1),
                     row.optionalText(2),
                     row.text(3),
                     json::parse(row.text(4)),
                     row.optionalText(5),
                     row.text(6),
                     row.text(7),
                     row.text(8)};
}

constexpr const char* kCalibrationColumns =
    "id, visitor_digest, user_id, status, answers, activated_at, expires_at, created_at, "
    "updated_at";

// Index 4 is the preview subquery, the latest message's first 140 characters, and index 5 is the
// message count, both from kConversationSelect.
Conversation readConversation(const SqlRow& row) {
  return Conversation{row.text(0),         row.text(1),         row.text(2),
                      row.optionalText(3), row.optionalText(4), row.integer(5),
                      row.text(6),         row.text(7),         row.optionalText(8)};
}

// The preview is the latest message's opening text; the count is computed, never stored.
constexpr const char* kConversationSelect =
    "SELECT c.id, c.user_id, c.title, c.summary, "
    "(SELECT substr(m.content, 1, 140) FROM messages m WHERE m.conversation_id = c.id "
    " ORDER BY m.seq DESC LIMIT 1), "
    "(SELECT count(*) FROM messages m WHERE m.conversation_id = c.id), "
    "c.created_at, c.updated_at, c.last_message_at FROM conversations c ";

// Each row's first column is a JSON document; the order of rows is kept.
std::vector<json> readBodies(const std::vector<SqlRow>& rows) {
  std::vector<json> bodies;
  for (const auto& row : rows) bodies.push_back(json::parse(row.text(0)));
  return bodies;
}

// Gives nullopt when no row matched.
std::optional<json> readBody(const std::optional<SqlRow>& row) {
  if (!row) return std::nullopt;
  return json::parse(row->text(0));
}

}  // namespace

// onboarded is stored as the integer 1 or 0.
void Store::insertUser(const User& user) {
  db_.execute(
      "INSERT INTO users (id, email, password_hash, username, dob, biological_sex, onboarded, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {user.id, user.email, user.passwordHash, nullableText(user.username), nullableText(user.dob),
       nullableText(user.biologicalSex), std::int64_t{user.onboarded ? 1 : 0}, user.createdAt});
}

// Exact match on the stored email text.
std::optional<User> Store::findUserByEmail(const std::string& email) {
  const auto row =
      db_.queryOne(std::string("SELECT ") + kUserColumns + " FROM users WHERE email = ?", {email});
  if (!row) return std::nullopt;
  return readUser(*row);
}

std::optional<User> Store::findUserById(const std::string& id) {
  const auto row =
      db_.queryOne(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return readUser(*row);
}

// Changes only the profile fields and onboarded; email, password hash and creation time are left
// as they are.
void Store::saveUser(const User& user) {
  db_.execute(
      "UPDATE users SET username = ?, dob = ?, biological_sex = ?, onboarded = ? WHERE id = ?",
      {nullableText(user.username), nullableText(user.dob), nullableText(user.biologicalSex),
       std::int64_t{user.onboarded ? 1 : 0}, user.id});
}

void Store::insertSession(const std::string& tokenDigest, const std::string& userId,
                          const std::string& at) {
  db_.execute("INSERT INTO sessions (token_digest, user_id, created_at) VALUES (?, ?, ?)",
              {tokenDigest, userId, at});
}

// A session counts only if it was created strictly after now minus the lifetime. The check
// compares timestamp text, so created_at values must be written in formatUtc's format. Expired
// rows are ignored here, not removed.
std::optional<User> Store::findUserBySession(const std::string& tokenDigest) {
  const auto row = db_.queryOne(
      std::string("SELECT ") + kUserColumns +
          " FROM users WHERE id = (SELECT user_id FROM sessions WHERE "
          "token_digest = ? AND created_at > ?)",
      {tokenDigest, formatUtc(clock_.now() - std::chrono::seconds(kSessionLifetimeSeconds))});
  if (!row) return std::nullopt;
  return readUser(*row);
}

// Deleting a digest that isn't stored does nothing.
void Store::deleteSession(const std::string& tokenDigest) {
  db_.execute("DELETE FROM sessions WHERE token_digest = ?", {tokenDigest});
}

void Store::insertCalibration(const Calibration& c) {
  db_.execute(
      std::string("INSERT INTO calibrations (") + kCalibrationColumns +
          ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {c.id, nullableText(c.visitorDigest), nullableText(c.userId), c.status, c.answers.dump(),
       nullableText(c.activatedAt), c.expiresAt, c.createdAt, c.updatedAt});
}

// Rewrites every column except id and created_at.
void Store::saveCalibration(const Calibration& c) {
  db_.execute(
      "UPDATE calibrations SET visitor_digest = ?, user_id = ?, status = ?, answers = ?, "
      "activated_at = ?, expires_at = ?, updated_at = ? WHERE id = ?",
      {nullableText(c.visitorDigest), nullableText(c.userId), c.status, c.answers.dump(),
       nullableText(c.activatedAt), c.expiresAt, c.updatedAt, c.id});
}

// Archived calibrations are skipped. When updated_at values tie, the later-inserted row wins.
std::optional<Calibration> Store::latestCalibrationOfUser(const std::string& userId) {
  const auto row = db_.queryOne(std::string("SELECT ") + kCalibrationColumns +
                                    " FROM calibrations WHERE user_id = ? AND status != "
                                    "'archived' ORDER BY updated_at DESC, rowid DESC LIMIT 1",
                                {userId});
  if (!row) return std::nullopt;
  return readCalibration(*row);
}

// Only calibrations not yet claimed by a user are returned.
std::optional<Calibration> Store::latestCalibrationOfVisitor(const std::string& visitorDigest) {
  const auto row = db_.queryOne(std::string("SELECT ") + kCalibrationColumns +
                                    " FROM calibrations WHERE visitor_digest = ? AND user_id IS "
                                    "NULL AND status != 'archived' ORDER BY updated_at DESC, "
                                    "rowid DESC LIMIT 1",
                                {visitorDigest});
  if (!row) return std::nullopt;
  return readCalibration(*row);
}

// Archives each of the user's calibrations other than keptId that isn't already archived.
void Store::archiveOtherCalibrations(const std::string& userId, const std::string& keptId,
                                     const std::string& at) {
  db_.execute(
      "UPDATE calibrations SET status = 'archived', updated_at = ? WHERE user_id = ? AND id != ? "
      "AND status != 'archived'",
      {at, userId, keptId});
}

// The preview and the message count have no columns; they are computed when the conversation is
// read.
void Store::insertConversation(const Conversation& c) {
  db_.execute(
      "INSERT INTO conversations (id, user_id, title, summary, created_at, updated_at, "
      "last_message_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {c.id, c.userId, c.title, nullableText(c.summary), c.createdAt, c.updatedAt,
       nullableText(c.lastMessageAt)});
}

// Most recent activity comes first. A conversation without messages sorts by its creation time,
// and ties go to the newer row.
std::vector<Conversation> Store::listConversations(const std::string& userId) {
  std::vector<Conversation> conversations;
  for (const auto& row : db_.query(std::string(kConversationSelect) +
                                       "WHERE c.user_id = ? ORDER BY coalesce(c.last_message_at, "
                                       "c.created_at) DESC, c.rowid DESC",
                                   {userId})) {
    conversations.push_back(readConversation(row));
  }
  return conversations;
}

std::optional<Conversation> Store::findConversation(const std::string& userId,
                                                    const std::string& id) {
  // Requires both the user and the id to match, so another user's conversation id gives nullopt.
  const auto row = db_.queryOne(
      std::string(kConversationSelect) + "WHERE c.user_id = ? AND c.id = ?", {userId, id});
  if (!row) return std::nullopt;
  return readConversation(*row);
}

// Updates by id alone, without checking the owner.
void Store::renameConversation(const std::string& id, const std::string& title) {
  db_.execute("UPDATE conversations SET title = ? WHERE id = ?", {title, id});
}

// Both timestamps get the same value, so last_message_at moves with every touch.
void Store::touchConversation(const std::string& id, const std::string& at) {
  db_.execute("UPDATE conversations SET updated_at = ?, last_message_at = ? WHERE id = ?",
              {at, at, id});
}

// True only when a row of this user was removed; false for an unknown or foreign id.
bool Store::deleteConversation(const std::string& userId, const std::string& id) {
  return db_.execute("DELETE FROM conversations WHERE user_id = ? AND id = ?", {userId, id}) > 0;
}

void Store::deleteAllConversations(const std::string& userId) {
  db_.execute("DELETE FROM conversations WHERE user_id = ?", {userId});
}

void Store::insertMessage(const ChatMessage& m) {
  db_.execute(
      "INSERT INTO messages (id, conversation_id, user_id, role, content, tool_displays, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {m.id, m.conversationId, m.userId, m.role, m.content, m.toolDisplays.dump(), m.createdAt});
}

// Messages come back in seq order.
std::vector<ChatMessage> Store::listMessages(const std::string& conversationId) {
  std::vector<ChatMessage> messages;
  for (const auto& row : db_.query(
           "SELECT id, user_id, conversation_id, role, content, tool_displays, created_at FROM "
           "messages WHERE conversation_id = ? ORDER BY seq",
           {conversationId})) {
    messages.push_back(ChatMessage{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                                   json::parse(row.text(5)), row.text(6)});
  }
  return messages;
}

void Store::deleteMessages(const std::string& conversationId) {
  db_.execute("DELETE FROM messages WHERE conversation_id = ?", {conversationId});
}

// The goal must hold string id and userId keys: at() throws when a key is missing, and get throws
// when a value isn't a string.
void Store::insertGoal(const json& goal) {
  db_.execute(
      "INSERT INTO goals (id, user_id, body) VALUES (?, ?, ?)",
      {goal.at("id").get<std::string>(), goal.at("userId").get<std::string>(), goal.dump()});
}

// Replaces the whole body, matching by id only; user_id is not changed.
void Store::saveGoal(const json& goal) {
  db_.execute("UPDATE goals SET body = ? WHERE id = ?",
              {goal.dump(), goal.at("id").get<std::string>()});
}

std::vector<json> Store::listGoals(const std::string& userId) {
  return readBodies(db_.query("SELECT body FROM goals WHERE user_id = ? ORDER BY seq", {userId}));
}

std::optional<json> Store::findGoal(const std::string& userId, const std::string& id) {
  return readBody(
      db_.queryOne("SELECT body FROM goals WHERE user_id = ? AND id = ?", {userId, id}));
}

// The loop needs string id, userId and goalId keys.
void Store::insertLoop(const json& loop) {
  db_.execute("INSERT INTO goal_loops (id, user_id, goal_id, body) VALUES (?, ?, ?, ?)",
              {loop.at("id").get<std::string>(), loop.at("userId").get<std::string>(),
               loop.at("goalId").get<std::string>(), loop.dump()});
}

std::vector<json> Store::listLoops(const std::string& userId, const std::string& goalId) {
  return readBodies(
      db_.query("SELECT body FROM goal_loops WHERE user_id = ? AND goal_id = ? ORDER BY seq",
                {userId, goalId}));
}

// The attempt needs string id, userId, goalId, loopId and localDate keys.
void Store::insertAttempt(const json& attempt) {
  db_.execute(
      "INSERT INTO attempts (id, user_id, goal_id, loop_id, local_date, body) VALUES (?, ?, ?, ?, "
      "?, ?)",
      {attempt.at("id").get<std::string>(), attempt.at("userId").get<std::string>(),
       attempt.at("goalId").get<std::string>(), attempt.at("loopId").get<std::string>(),
       attempt.at("localDate").get<std::string>(), attempt.dump()});
}

void Store::saveAttempt(const json& attempt) {
  db_.execute("UPDATE attempts SET body = ? WHERE id = ?",
              {attempt.dump(), attempt.at("id").get<std::string>()});
}

std::vector<json> Store::listAttempts(const std::string& userId, const std::string& goalId) {
  return readBodies(
      db_.query("SELECT body FROM attempts WHERE user_id = ? AND goal_id = ? ORDER BY seq",
                {userId, goalId}));
}

std::optional<json> Store::findAttempt(const std::string& userId, const std::string& id) {
  return readBody(
      db_.queryOne("SELECT body FROM attempts WHERE user_id = ? AND id = ?", {userId, id}));
}

// Not scoped to a user. If a night has several attempts, the newest is returned.
std::optional<json> Store::findAttemptOfNight(const std::string& loopId,
                                              const std::string& localDate) {
  return readBody(db_.queryOne(
      "SELECT body FROM attempts WHERE loop_id = ? AND local_date = ? ORDER BY seq DESC LIMIT 1",
      {loopId, localDate}));
}

std::optional<GarminLink> Store::findGarminLink(const std::string& userId) {
  const auto row =
      db_.queryOne("SELECT email, saved_at FROM garmin_links WHERE user_id = ?", {userId});
  if (!row) return std::nullopt;
  return GarminLink{row->text(0), row->text(1)};
}

// One link per user: a second save overwrites the email and the time.
void Store::saveGarminLink(const std::string& userId, const GarminLink& link) {
  db_.execute(
      "INSERT INTO garmin_links (user_id, email, saved_at) VALUES (?, ?, ?) ON CONFLICT(user_id) "
      "DO UPDATE SET email = excluded.email, saved_at = excluded.saved_at",
      {userId, link.email, link.savedAt});
}

std::optional<std::string> Store::providerLinkedAt(const std::string& userId,
                                                   const std::string& provider) {
  const auto row = db_.queryOne(
      "SELECT saved_at FROM provider_links WHERE user_id = ? AND provider = ?", {userId, provider});
  if (!row) return std::nullopt;
  return row->text(0);
}

// Saving again for the same provider refreshes only the time.
void Store::saveProviderLink(const std::string& userId, const std::string& provider,
                             const std::string& at) {
  db_.execute(
      "INSERT INTO provider_links (user_id, provider, saved_at) VALUES (?, ?, ?) "
      "ON CONFLICT(user_id, provider) DO UPDATE SET saved_at = excluded.saved_at",
      {userId, provider, at});
}

void Store::deleteProviderLink(const std::string& userId, const std::string& provider) {
  db_.execute("DELETE FROM provider_links WHERE user_id = ? AND provider = ?", {userId, provider});
}

void Store::insertConsentRequest(const std::string& stateDigest, const std::string& provider,
                                 const std::string& userId, const std::string& expiresAt) {
  db_.execute(
      "INSERT INTO consent_requests (state_digest, provider, user_id, expires_at) VALUES (?, ?, ?, "
      "?)",
      {stateDigest, provider, userId, expiresAt});
}

// The request is deleted as it is read, so one state can be taken only once, and a repeat call
// gives nullopt. The returned pair is the user id and the expiry; the expiry is not checked here.
std::optional<std::pair<std::string, std::string>> Store::takeConsentRequest(
    const std::string& stateDigest, const std::string& provider) {
  const auto row = db_.queryOne(
      "DELETE FROM consent_requests WHERE state_digest = ? AND provider = ? "
      "RETURNING user_id, expires_at",
      {stateDigest, provider});
  if (!row) return std::nullopt;
  return std::make_pair(row->text(0), row->text(1));
}

std::optional<json> Store::findWeatherLocation(const std::string& userId) {
  return readBody(db_.queryOne("SELECT body FROM weather_locations WHERE user_id = ?", {userId}));
}

// The location must contain a string savedAt, which is also copied into its own column.
void Store::saveWeatherLocation(const std::string& userId, const json& location) {
  db_.execute(
      "INSERT INTO weather_locations (user_id, body, saved_at) VALUES (?, ?, ?) "
      "ON CONFLICT(user_id) DO UPDATE SET body = excluded.body, saved_at = excluded.saved_at",
      {userId, location.dump(), location.at("savedAt").get<std::string>()});
}

void Store::deleteWeatherLocation(const std::string& userId) {
  db_.execute("DELETE FROM weather_locations WHERE user_id = ?", {userId});
}

std::optional<WhatsAppRecord> Store::findWhatsAppLink(const std::string& userId) {
  const auto row = db_.queryOne(
      "SELECT status, phone, code_digest, expires_at, attempts_remaining FROM whatsapp_links "
      "WHERE user_id = ?",
      {userId});
  if (!row) return std::nullopt;
  WhatsAppRecord link{row->text(0), row->optionalText(1), row->optionalText(2),
                      row->optionalText(3), std::nullopt};
  // The cell is checked for NULL first, so integer() is read only when a value exists; NULL leaves
  // attemptsRemaining empty.
  if (!std::holds_alternative<std::nullptr_t>(row->cells.at(4))) {
    link.attemptsRemaining = row->integer(4);
  }
  return link;
}

void Store::saveWhatsAppLink(const std::string& userId, const WhatsAppRecord& link) {
  db_.execute(
      "INSERT INTO whatsapp_links (user_id, status, phone, code_digest, expires_at, "
      "attempts_remaining) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(user_id) DO UPDATE SET status = "
      "excluded.status, phone = excluded.phone, code_digest = excluded.code_digest, expires_at = "
      "excluded.expires_at, attempts_remaining = excluded.attempts_remaining",
      {userId, link.status, nullableText(link.phone), nullableText(link.codeDigest),
       nullableText(link.expiresAt),
       link.attemptsRemaining ? SqlValue(*link.attemptsRemaining) : SqlValue(nullptr)});
}

void Store::deleteWhatsAppLink(const std::string& userId) {
  db_.execute("DELETE FROM whatsapp_links WHERE user_id = ?", {userId});
}

// Decrements in the same statement that checks for pending status and a count above zero, and
// returns the count left, so 3 becomes 2 and 2 is returned. It gives nullopt when there is no row,
// the status isn't pending or no attempts are left.
std::optional<std::int64_t> Store::takeWhatsAppAttempt(const std::string& userId) {
  const auto row = db_.queryOne(
      "UPDATE whatsapp_links SET attempts_remaining = attempts_remaining - 1 WHERE user_id = ? AND "
      "status = 'pending' AND attempts_remaining > 0 RETURNING attempts_remaining",
      {userId});
  if (!row) return std::nullopt;
  return row->integer(0);
}

// Inserts only while fewer than limit sends are recorded after since, and reports whether the row
// went in. With a limit of 3 and three sends already in the window, it returns false.
bool Store::recordWhatsAppCodeSend(const std::string& userId, const std::string& sentAt,
                                   const std::string& since, int limit) {
  return db_.execute(
             "INSERT INTO whatsapp_code_sends (user_id, sent_at) SELECT ?, ? WHERE (SELECT "
             "COUNT(*) FROM whatsapp_code_sends WHERE user_id = ? AND sent_at > ?) < ?",
             {userId, sentAt, userId, since, static_cast<std::int64_t>(limit)}) == 1;
}

std::optional<std::string> Store::firstWhatsAppCodeSendSince(const std::string& userId,
                                                             const std::string& since) {
  const auto row =
      db_.queryOne("SELECT MIN(sent_at) FROM whatsapp_code_sends WHERE user_id = ? AND sent_at > ?",
                   {userId, since});
  // MIN over no rows still yields one row holding NULL, which optionalText turns into nullopt.
  return row ? row->optionalText(0) : std::nullopt;
}

}  // namespace kova
