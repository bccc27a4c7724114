#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database.h"
#include "records.h"
#include "time_text.h"

namespace kova {

inline constexpr int kSessionLifetimeSeconds = 30 * 24 * 3600;

// Every SQL statement of the service lives here; callers see plain records.
class Store {
 public:
  Store(Database& database, const Clock& clock) : db_(database), clock_(clock) {}

  Database& database() { return db_; }
  // Every read-modify-write of the service runs its reads and writes through this.
  template <typename Work>
  auto transaction(Work&& work) {
    return db_.transaction(std::forward<Work>(work));
  }

  // Accounts and sessions.
  void insertUser(const User& user);
  std::optional<User> findUserByEmail(const std::string& email);
  std::optional<User> findUserById(const std::string& id);
  void saveUser(const User& user);
  void insertSession(const std::string& tokenDigest, const std::string& userId,
                     const std::string& at);
  // Sessions end on the server at the same age as their cookie.
  std::optional<User> findUserBySession(const std::string& tokenDigest);
  void deleteSession(const std::string& tokenDigest);

  // Calibrations.
  void insertCalibration(const Calibration& calibration);
  void saveCalibration(const Calibration& calibration);
  std::optional<Calibration> latestCalibrationOfUser(const std::string& userId);
  std::optional<Calibration> latestCalibrationOfVisitor(const std::string& visitorDigest);
  void archiveOtherCalibrations(const std::string& userId, const std::string& keptId,
                                const std::string& at);

  // Conversations and messages.
  void insertConversation(const Conversation& conversation);
  std::vector<Conversation> listConversations(const std::string& userId);
  std::optional<Conversation> findConversation(const std::string& userId, const std::string& id);
  void renameConversation(const std::string& id, const std::string& title);
  void touchConversation(const std::string& id, const std::string& at);
  bool deleteConversation(const std::string& userId, const std::string& id);
  void deleteAllConversations(const std::string& userId);
  void insertMessage(const ChatMessage& message);
  std::vector<ChatMessage> listMessages(const std::string& conversationId);
  void deleteMessages(const std::string& conversationId);

  // Goals, loops and attempts, kept as their wire records.
  void insertGoal(const json& goal);
  void saveGoal(const json& goal);
  std::vector<json> listGoals(const std::string& userId);
  std::optional<json> findGoal(const std::string& userId, const std::string& id);
  void insertLoop(const json& loop);
  std::vector<json> listLoops(const std::string& userId, const std::string& goalId);
  void insertAttempt(const json& attempt);
  void saveAttempt(const json& attempt);
  std::vector<json> listAttempts(const std::string& userId, const std::string& goalId);
  std::optional<json> findAttempt(const std::string& userId, const std::string& id);
  std::optional<json> findAttemptOfNight(const std::string& loopId, const std::string& localDate);

  // Connectors.
  std::optional<GarminLink> findGarminLink(const std::string& userId);
  void saveGarminLink(const std::string& userId, const GarminLink& link);
  std::optional<std::string> providerLinkedAt(const std::string& userId,
                                              const std::string& provider);
  void saveProviderLink(const std::string& userId, const std::string& provider,
                        const std::string& at);
  void deleteProviderLink(const std::string& userId, const std::string& provider);
  void insertConsentRequest(const std::string& stateDigest, const std::string& provider,
                            const std::string& userId, const std::string& expiresAt);
  // Consent states are single use: taking one deletes it.
  std::optional<std::pair<std::string, std::string>> takeConsentRequest(
      const std::string& stateDigest, const std::string& provider);
  std::optional<json> findWeatherLocation(const std::string& userId);
  void saveWeatherLocation(const std::string& userId, const json& location);
  void deleteWeatherLocation(const std::string& userId);
  std::optional<WhatsAppRecord> findWhatsAppLink(const std::string& userId);
  void saveWhatsAppLink(const std::string& userId, const WhatsAppRecord& link);
  void deleteWhatsAppLink(const std::string& userId);
  // Spends one try of the pending code in a single statement, so parallel tries cannot share one;
  // the tries left after it, or nothing when none were left.
  std::optional<std::int64_t> takeWhatsAppAttempt(const std::string& userId);
  // Records a code send unless `limit` sends were recorded after `since`; false when over the
  // limit.
  bool recordWhatsAppCodeSend(const std::string& userId, const std::string& sentAt,
                              const std::string& since, int limit);
  // The earliest send recorded after `since`, from which the limit frees up again.
  std::optional<std::string> firstWhatsAppCodeSendSince(const std::string& userId,
                                                        const std::string& since);

 private:
  Database& db_;
  const Clock& clock_;
};

}  // namespace kova
