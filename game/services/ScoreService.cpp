/*
 * Runs the exchange with the score service from one endless routine, RunCo. Each pass reads the
 * address afresh, makes sure a token is stored, sends a changed profile, then handles the oldest
 * due queue entry: UploadCo while its run is 0, CheckCo after that. Report only writes to the
 * queue on disk, and the routine finds the entry there on a later pass. The steps share result_, a
 * single slot for the last answer, which works because RunCo awaits each step before it starts
 * another.
 */
#include "game/services/ScoreService.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "game/data/GameData.h"
#include "game/services/ScoreServer.h"
#include "game/services/SubmitQueue.h"

namespace game {

namespace {

using nlohmann::json;

// 1,048,576 bytes, the size limit handed to the reader when a queued replay is loaded for sending.
constexpr std::size_t kMaxReplayBytes = 1 << 20;

// Wall-clock time, not a steady clock: notBefore is stored in the queue files in these
// milliseconds and must still mean the same after a restart.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void TraceSubmit(const std::string& state, json fields) {
    if (!engine::Trace::Enabled()) return;
    fields["state"] = state;
    engine::Trace::Event("submit", std::move(fields));
}

// A member of the expected type, else the default: the server's answer is outside input.
long long IntOf(const json& j, const char* key) {
    return j.contains(key) && j[key].is_number_integer() ? j[key].get<long long>() : 0;
}
std::string TextOf(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

engine::HttpRequest MakeRequest(const char* method, std::string url, std::vector<std::string> headers,
                                std::string body) {
    return engine::HttpRequest{method, std::move(url), std::move(headers), std::move(body)};
}

// Parses without exceptions. Broken JSON, or JSON that is not an object, becomes an empty object,
// so the field readers above simply give their defaults.
json ParseObject(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    return j.is_object() ? j : json::object();
}

// Prefers the server's own "error" text, then the transport's error, and falls back to the bare
// status number.
std::string ErrorOf(const engine::WebResult& r) {
    std::string why = TextOf(ParseObject(r.body), "error");
    if (!why.empty()) return why;
    return r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error;
}

// The dump of this object doubles as the change marker held in sentProfile_. The library keeps
// object keys sorted, so equal values give equal text. Out-of-range values are made fit first: an
// icon of 1200 is sent as 999, a country that is not two characters long as "".
json ProfileFields() {
    std::string name = GameData::NickName();
    if (name.empty()) name = "Player";
    if (name.size() > 32) name = name.substr(0, 32);
    std::string country = GameData::CountryCode();
    if (country.size() != 2) country = "";
    return json{{"nickname", name}, {"country", country}, {"icon", std::clamp(GameData::Select_Icon(), 0, 999)}};
}

// The requests are built outside the routines: g++ 12 mishandles braced lists of strings
// inside a coroutine body.
engine::HttpRequest RegisterRequest(const std::string& address, std::string profile) {
    return MakeRequest("POST", address + "/v1/players", {"Content-Type: application/json"}, std::move(profile));
}

engine::HttpRequest ProfileRequest(const std::string& address, std::string profile) {
    return MakeRequest("PATCH", address + "/v1/players/me",
                       {"Content-Type: application/json", ScoreServer::AuthHeader(address)}, std::move(profile));
}

engine::HttpRequest UploadRequest(const std::string& address, std::string bytes) {
    return MakeRequest("POST", address + "/v1/runs",
                       {"Content-Type: application/octet-stream", ScoreServer::AuthHeader(address)}, std::move(bytes));
}

}  // namespace

// Needs no ScoreService object, as it only adds files to the queue. The "queued" trace comes after
// Add has succeeded, so a full queue or a failed copy leaves none.
bool ScoreService::Report(const std::string& replayPath, int turn, long long score) {
    if (ScoreServer::Address().empty() || replayPath.empty()) return false;
    if (!SubmitQueue::ForThisGame().Add(replayPath, turn, score)) return false;
    TraceSubmit("queued", {{"replay", replayPath}, {"turn", turn}, {"score", score}});
    return true;
}

long long ScoreService::PauseMs(int tries) {
    // Keeps the shift in range however large the count grows. Eight doublings give 512 s; the
    // ninth would give 1024 s and is cut to the 600 s limit.
    const int doublings = std::clamp(tries, 0, 20);
    return std::min(kMaxPauseMs, 2000LL << doublings);
}

void ScoreService::OnStart() { StartRoutine(RunCo()); }

// Polls once a frame, so the game keeps running while the request is out. The answer replaces the
// previous one in result_; a caller must read it before the next SendCo.
engine::Routine ScoreService::SendCo(engine::HttpRequest req) {
    // Held by this routine: if the object goes, the request is abandoned with it.
    auto request = std::make_unique<engine::WebRequest>(std::move(req), kRequestTimeout);
    while (!request->Done()) co_await engine::NextFrame();
    result_ = request->Result();
}

engine::Routine ScoreService::RunCo() {
    int registerTries = 0;
    for (;;) {
        // This local lives in the suspended routine while a step is awaited, so the steps can take
        // the address by reference. A step keeps the address it began with even if the setting
        // changes meanwhile.
        const std::string address = ScoreServer::Address();
        if (address.empty()) {
            co_await engine::RealSeconds(2);
            continue;
        }
        // Checked before registering as well, because the answer to a registration carries the
        // token.
        if (!ScoreServer::MaySendToken(address)) {
            if (!warnedPlainHttp_) engine::Log::Warning("Score service: " + address + " is neither https nor this machine; "
                                                        "no token is sent there and nothing is submitted");
            warnedPlainHttp_ = true;
            co_await engine::RealSeconds(5);
            continue;
        }
        if (GameData::ServicesToken().empty()) {
            co_await RegisterCo(address);
            // RegisterCo reports failure only by leaving the token empty, so the store is asked
            // again here.
            if (GameData::ServicesToken().empty()) {
                co_await engine::RealSeconds(static_cast<double>(PauseMs(registerTries++)) / 1000.0);
                continue;
            }
        }
        // A nickname the player changes in the profile goes to the board before the next run.
        if (ProfileFields().dump() != sentProfile_) co_await UpdateProfileCo(address);

        // Read from disk again on each pass, which is how runs queued since the last one are
        // noticed.
        SubmitQueue queue = SubmitQueue::ForThisGame();
        const long long now = NowMs();
        bool due = false;
        for (const SubmitEntry& e : queue.Entries()) {
            // An entry that is waiting out its pause does not hold up the newer ones behind it.
            if (e.notBefore > now) continue;
            due = true;
            if (e.run == 0) co_await UploadCo(address, e);
            else co_await CheckCo(address, e);
            // One entry a pass: its step may have cleared the token or changed the queue, so the
            // checks above run again first.
            break;
        }
        // After work the next pass follows in 0.05 s, so a backlog drains quickly; an idle queue
        // is looked at twice a second.
        co_await engine::RealSeconds(due ? 0.05 : 0.5);
    }
}

engine::Routine ScoreService::RegisterCo(const std::string& address) {
    // Taken once, before sending. If the player changes the nickname while the request is out,
    // sentProfile_ gets the old text and the next comparison in RunCo sees the difference.
    const std::string profile = ProfileFields().dump();
    co_await SendCo(RegisterRequest(address, profile));
    if (result_.status != 201) {
        engine::Log::Warning("Score service: registration failed: " + ErrorOf(result_));
        co_return;
    }
    json j = ParseObject(result_.body);
    if (TextOf(j, "token").empty() || IntOf(j, "id") <= 0) {
        engine::Log::Warning("Score service: registration gave no token");
        co_return;
    }
    sentProfile_ = profile;  // registration sent it
    GameData::SetServicesToken(TextOf(j, "token"));
    GameData::SetServicesPlayer(std::to_string(IntOf(j, "id")));
    engine::Log::Info("Score service: registered as player " + GameData::ServicesPlayer());
}

engine::Routine ScoreService::UpdateProfileCo(const std::string& address) {
    const std::string profile = ProfileFields().dump();
    co_await SendCo(ProfileRequest(address, profile));
    if (result_.status == 401) GameData::SetServicesToken("");  // the server does not know us: register again
    // Answered (even refused): not sent again until it changes. A network failure tries
    // again next loop.
    else if (result_.status != 0) sentProfile_ = profile;
}

// The pause is taken from the count before it goes up: the first failure waits 2 s, the second 4
// s. The message therefore uses tries - 1 to name the same pause. The new state is saved, so a
// restart does not shorten the wait.
void ScoreService::Postpone(SubmitQueue& queue, SubmitEntry& e, const std::string& why) {
    e.notBefore = NowMs() + PauseMs(e.tries);
    ++e.tries;
    queue.Save(e);
    engine::Log::Info("Score service: " + why + "; trying again in " + std::to_string(PauseMs(e.tries - 1) / 1000) +
                      " s");
}

// The entry comes by value: this routine edits its own copy, and changes last only when they are
// saved to the queue.
engine::Routine ScoreService::UploadCo(const std::string& address, SubmitEntry e) {
    SubmitQueue queue = SubmitQueue::ForThisGame();
    std::string bytes, error;
    // A replay that is missing, unreadable or empty cannot be sent later either, so the entry is
    // dropped instead of postponed.
    if (!engine::TextFile::Read(e.replay, bytes, error, kMaxReplayBytes) || bytes.empty()) {
        queue.Remove(e);
        TraceSubmit("rejected", {{"replay", e.replay}, {"reason", "replay unreadable: " + error}});
        engine::Log::Warning("Score service: dropping " + e.replay + ": " + error);
        co_return;
    }
    co_await SendCo(UploadRequest(address, std::move(bytes)));
    const long status = result_.status;
    if (status == 200 || status == 202) {
        json j = ParseObject(result_.body);
        // A run id above 0 moves the entry from uploading to checking. The cleared tries and
        // notBefore make the first check due at once and forget earlier upload failures.
        e.run = IntOf(j, "id");
        e.tries = 0;
        e.notBefore = 0;
        if (e.run <= 0) {
            Postpone(queue, e, "the server gave no run id");
            co_return;
        }
        queue.Save(e);
        TraceSubmit("sent", {{"run", e.run}, {"turn", e.turn}, {"score", e.score}});
    } else if (status == 401) {
        GameData::SetServicesToken("");  // registered again on the next loop; the entry waits
    } else if (status == 400 || status == 409 || status == 413) {
        // The server will never take these bytes: keeping them would retry forever.
        queue.Remove(e);
        TraceSubmit("rejected", {{"replay", e.replay}, {"status", status}, {"reason", ErrorOf(result_)}});
    } else {
        // Everything else, such as no connection or a server error, may pass, so the entry stays
        // and waits longer each time.
        Postpone(queue, e, "sending a run failed: " + ErrorOf(result_));
    }
}

engine::Routine ScoreService::CheckCo(const std::string& address, SubmitEntry e) {
    SubmitQueue queue = SubmitQueue::ForThisGame();
    co_await SendCo(MakeRequest("GET", address + "/v1/runs/" + std::to_string(e.run), std::vector<std::string>(), ""));
    json j = ParseObject(result_.body);
    const std::string state = TextOf(j, "state");
    // Only these two states end the wait. Another state, or an answer that cannot be parsed,
    // counts as still pending as long as the status is 200.
    if (result_.status == 200 && (state == "verified" || state == "rejected")) {
        json fields{{"run", e.run}, {"turn", IntOf(j, "turn")}, {"score", IntOf(j, "score")}};
        if (state == "verified") fields["rank"] = IntOf(j, "rank");
        else fields["reason"] = TextOf(j, "reason");
        queue.Remove(e);  // first, so a verdict in the trace is one the queue no longer holds
        TraceSubmit(state, fields);
    } else if (result_.status == 200) {
        e.notBefore = NowMs() + 1000;  // still pending: look again in a second
        queue.Save(e);
    } else if (result_.status == 404) {
        // notBefore is left alone, so the upload is due on the next pass. It can be repeated
        // because the queue keeps its replay copy until a verdict.
        e.run = 0;  // the server lost it (a fresh store): send it again
        queue.Save(e);
    } else {
        Postpone(queue, e, "asking for run " + std::to_string(e.run) + " failed: " + ErrorOf(result_));
    }
}

}  // namespace game
