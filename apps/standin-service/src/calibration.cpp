/*
 * Keeps one current calibration per caller. find chooses between the account's latest calibration
 * and the visitor cookie's latest draft. current creates a draft when there is none, and update,
 * activate and completeOnboarding all go through current inside a store transaction. Visitor
 * drafts are keyed by the digest of the visitor token, never by the token itself.
 */
#include "calibration.h"

#include "calibration_patch.h"
#include "night_plan.h"
#include "secrets.h"

namespace kova {

namespace {

// Each new draft expires 30 days after it starts.
constexpr auto kDraftLifetime = std::chrono::days(30);

}  // namespace

std::optional<Calibration> Calibrations::find(const CalibrationCaller& caller) {
  std::optional<Calibration> own;
  std::optional<Calibration> visitors;
  if (caller.user) own = context_.store.latestCalibrationOfUser(caller.user->id);
  if (caller.visitorToken) {
    visitors = context_.store.latestCalibrationOfVisitor(secretDigest(*caller.visitorToken));
    // An expiry that does not parse falls back to the default TimePoint, which is earlier than
    // now, so such a draft counts as expired.
    if (visitors && parseUtc(visitors->expiresAt).value_or(TimePoint{}) < context_.clock.now()) {
      visitors.reset();  // an abandoned draft from long ago starts over
    }
  }
  // A draft begun in this browser before signing in is newer than what the account holds.
  if (own && visitors) return visitors->updatedAt > own->updatedAt ? visitors : own;
  // With only one of the two found, that one is used; when both exist, the comparison above works
  // on the stored updatedAt texts as strings.
  return own ? own : visitors;
}

CalibrationReply Calibrations::current(const CalibrationCaller& caller) {
  return context_.store.transaction([&]() -> CalibrationReply {
    if (auto found = find(caller)) return {*found, std::nullopt};
    return start(caller);
  });
}

CalibrationReply Calibrations::start(const CalibrationCaller& caller) {
  const auto now = context_.clock.now();
  Calibration draft;
  draft.id = newUuid();
  draft.status = "draft";
  draft.expiresAt = formatUtc(now + kDraftLifetime);
  draft.createdAt = draft.updatedAt = formatUtc(now);
  std::optional<std::string> newVisitorToken;
  if (caller.user) {
    draft.userId = caller.user->id;
  } else {
    // A visitor without a cookie gets a fresh token. Its digest is stored on the draft, and the
    // token itself is returned so the route can set the cookie.
    if (!caller.visitorToken) newVisitorToken = newOpaqueToken();
    draft.visitorDigest =
        secretDigest(caller.visitorToken ? *caller.visitorToken : *newVisitorToken);
  }
  context_.store.insertCalibration(draft);
  return {draft, newVisitorToken};
}

CalibrationReply Calibrations::update(const CalibrationCaller& caller, const json& body) {
  // The patch is checked before the transaction starts, so a refused body touches nothing in the
  // store.
  const auto patch = readCalibrationPatch(body, context_.clock.now());
  return context_.store.transaction([&] {
    auto reply = current(caller);
    // Merges at the top level: each patched member replaces the stored member whole, and other
    // members stay as they are.
    reply.calibration.answers.update(patch);
    reply.calibration.updatedAt = formatUtc(context_.clock.now());
    context_.store.saveCalibration(reply.calibration);
    return reply;
  });
}

Calibration Calibrations::activate(const User& user, const CalibrationCaller& caller) {
  return context_.store.transaction([&] {
    auto calibration = current(caller).calibration;
    const auto now = formatUtc(context_.clock.now());
    // The calibration becomes the user's even when a visitor started it as a draft.
    calibration.userId = user.id;
    calibration.status = "active";
    calibration.activatedAt = now;
    calibration.updatedAt = now;
    context_.store.saveCalibration(calibration);
    // Archives the user's other calibrations after the save, excluding this one by its id.
    context_.store.archiveOtherCalibrations(user.id, calibration.id, now);

    // The account takes the answers about the person.
    auto owner = context_.store.findUserById(user.id).value_or(user);
    if (calibration.answers.contains("dob")) owner.dob = calibration.answers["dob"];
    if (calibration.answers.contains("biologicalSex")) {
      owner.biologicalSex = calibration.answers["biologicalSex"];
    }
    context_.store.saveUser(owner);
    return calibration;
  });
}

User Calibrations::completeOnboarding(const User& caller, const CalibrationCaller& who) {
  return context_.store.transaction([&] {
    const auto calibration = current(who).calibration;
    auto user = context_.store.findUserById(caller.id).value_or(caller);
    user.onboarded = true;
    context_.store.saveUser(user);
    // The first goal is proposed only while the user has none, so repeating this call adds no
    // second goal.
    if (context_.store.listGoals(user.id).empty()) {
      NightPlanner(context_).proposeFirstGoal(user, calibration);
    }
    return user;
  });
}

}  // namespace kova
