/*
 * Serves the score service's HTTP interface: Mount sets limits and hooks and ties each route to a
 * method. A request first passes the per-address limit; handlers that act for a player then call
 * Authorise, which turns a bearer token into a Player or writes the refusal itself. Handlers check
 * the body, call the database and answer through Send or Fail, so errors share one JSON shape. A
 * newly stored run is handed on by waking the verify worker, and clients ask for its state later.
 */
#include "server/ScoreApi.h"

#include <nlohmann/json.hpp>

#include "server/PlayerFields.h"
#include "server/ServerLog.h"
#include "server/Tokens.h"
#include "server/UnixTime.h"

namespace server {

namespace {

using nlohmann::json;

void Send(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Invalid UTF-8, which a nickname may contain as it is checked by bytes only, is replaced in
    // the output; the default setting would throw here.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& why) { Send(res, status, json{{"error", why}}); }

// Accepts lower-case digits only, as the token is hashed as text and another spelling would give
// another hash.
bool IsHexToken(const std::string& t) {
    if (t.size() != 64) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A run id from the path; 0 when it is not a plain positive number of sane size.
int64_t RunId(const httplib::Request& req) {
    const std::string& s = req.matches[1].str();
    // The route pattern lets only digits through, and 15 of them stay below 10^15, so stoll can
    // neither overflow nor throw.
    if (s.empty() || s.size() > 15) return 0;
    return std::stoll(s);
}

json RankingRecord(const RankingRow& r) {
    // The members of the game's ranking file; "run" names the replay to watch.
    return json{{"rank", r.rank},         {"countryName", r.country}, {"userName", r.nickname},
                {"score", r.score},       {"turn", r.turn},           {"run", r.runId},
                {"icon", r.icon}};
}

}  // namespace

ScoreApi::ScoreApi(ScoreDatabase& db, VerifyWorker& worker, const ServerOptions& options)
    : db_(db),
      worker_(worker),
      options_(options),
      perAddress_(options.perAddressPerMinute),
      perToken_(options.perTokenPerMinute) {}

void ScoreApi::Mount(httplib::Server& http) {
    // The server knows one limit for every route, so it gets the larger; handlers that read a body
    // test their own limit again.
    http.set_payload_max_length(std::max(options_.maxReplayBytes, options_.maxJsonBytes));
    http.set_read_timeout(options_.timeoutSeconds);
    http.set_write_timeout(options_.timeoutSeconds);
    http.set_keep_alive_timeout(5);
    // Header and body go out in separate writes; without this a kept-alive client waits
    // out the delayed acknowledgement (about 40 ms) on every answer.
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1000);
    // Runs before routing, so requests for unknown paths count too. Handled ends the request here,
    // while Unhandled lets it go on to its route.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (perAddress_.Allow(req.remote_addr, UnixTime::Now())) return httplib::Server::HandlerResponse::Unhandled;
        // Windows last one minute, so after 60 seconds the key is in a new one.
        res.set_header("Retry-After", "60");
        Fail(res, 429, "too many requests from this address");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // This hook also runs for errors the handlers wrote themselves; a body already set is
        // kept, and only the library's bare errors get a JSON one.
        if (!res.body.empty()) return;
        if (res.status == 413) Fail(res, 413, "body too large");
        else if (res.status == 404) Fail(res, 404, "no such resource");
        else Fail(res, res.status, "request refused");
    });
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        // The detail goes to the log alone, since an exception text may carry database internals;
        // the client gets a fixed message.
        ServerLog::Error(req.method + " " + req.path + ": " + what);
        Fail(res, 500, "internal error");
    });
    if (!options_.quiet) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            ServerLog::Info(req.method + " " + req.path + " " + std::to_string(res.status));
        });
    }
    // Wraps a member function as a plain handler. The wrapper keeps this pointer, so the ScoreApi
    // must outlive the server's use of its routes.
    auto bind = [this](void (ScoreApi::*fn)(const httplib::Request&, httplib::Response&)) {
        return [this, fn](const httplib::Request& req, httplib::Response& res) { (this->*fn)(req, res); };
    };
    http.Post("/v1/players", bind(&ScoreApi::Register));
    http.Patch("/v1/players/me", bind(&ScoreApi::Patch));
    http.Post("/v1/runs", bind(&ScoreApi::Submit));
    http.Get(R"(/v1/runs/(\d+))", bind(&ScoreApi::RunStatus));
    http.Get(R"(/v1/runs/(\d+)/replay)", bind(&ScoreApi::RunReplay));
    http.Get("/v1/ranking", bind(&ScoreApi::Ranking));
    http.Get("/v1/ranking/me", bind(&ScoreApi::MyRank));
}

// An empty result means the answer is already written, with 401 or 429, and the caller must return
// without touching it.
std::optional<Player> ScoreApi::Authorise(const httplib::Request& req, httplib::Response& res) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // rfind with position 0 is a starts-with test; any other scheme leaves the token empty, which
    // the length check then refuses.
    std::string token = header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
    if (!IsHexToken(token)) {
        res.set_header("WWW-Authenticate", "Bearer");
        Fail(res, 401, "a bearer token is needed");
        return std::nullopt;
    }
    std::string hash = Tokens::Sha256Hex(token);
    // Comes before the database lookup, so repeated requests with an unknown token are also
    // counted and soon cost no query. The key is the hash, so the limiter never holds the token.
    if (!perToken_.Allow(hash, UnixTime::Now())) {
        res.set_header("Retry-After", "60");
        Fail(res, 429, "too many requests for this player");
        return std::nullopt;
    }
    auto player = db_.PlayerByTokenHash(hash);
    if (!player) {
        res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        Fail(res, 401, "unknown token");
    }
    return player;
}

// Creates a player from whatever fields were sent; an empty body gives "Player", no country and
// icon 0. The store receives just the hash, so this answer is the client's one chance to learn the
// token.
void ScoreApi::Register(const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > options_.maxJsonBytes) return Fail(res, 413, "body too large");
    PlayerPatch patch;
    if (std::string why = PlayerFields::Parse(req.body, patch); !why.empty()) return Fail(res, 400, why);
    Player fields;
    fields.nickname = patch.nickname.value_or("Player");
    fields.country = patch.country.value_or("");
    fields.icon = patch.icon.value_or(0);
    std::string token = Tokens::NewToken();
    int64_t id = db_.AddPlayer(Tokens::Sha256Hex(token), fields);
    Send(res, 201, json{{"id", id}, {"token", token}});
}

void ScoreApi::Patch(const httplib::Request& req, httplib::Response& res) {
    auto player = Authorise(req, res);
    if (!player) return;
    if (req.body.size() > options_.maxJsonBytes) return Fail(res, 413, "body too large");
    PlayerPatch patch;
    if (std::string why = PlayerFields::Parse(req.body, patch); !why.empty()) return Fail(res, 400, why);
    db_.UpdatePlayer(player->id, patch);
    // The answer is the player as read during authorisation with the patch laid over it, which
    // saves a second query.
    Player now = *player;
    now.nickname = patch.nickname.value_or(now.nickname);
    now.country = patch.country.value_or(now.country);
    now.icon = patch.icon.value_or(now.icon);
    Send(res, 200, json{{"id", now.id}, {"nickname", now.nickname}, {"country", now.country}, {"icon", now.icon}});
}

// The replay's hash identifies the run, so sending the same bytes again creates nothing new: the
// owner gets 200 with the current state, another player 409, and a first submission 202.
void ScoreApi::Submit(const httplib::Request& req, httplib::Response& res) {
    auto player = Authorise(req, res);
    if (!player) return;
    if (req.body.empty()) return Fail(res, 400, "the body must be a replay file");
    if (req.body.size() > options_.maxReplayBytes) return Fail(res, 413, "replay too large");
    std::string sha = Tokens::Sha256Hex(req.body);
    // Tested before the insert, so a full queue turns the replay away without storing it.
    if (db_.PendingCount() >= options_.maxPending) {
        res.set_header("Retry-After", "30");
        return Fail(res, 503, "verification queue is full");
    }
    SubmitResult r = db_.AddRun(player->id, sha, req.body, UnixTime::Now());
    if (r.kind == SubmitResult::Kind::SomeoneElses)
        return Fail(res, 409, "this replay was submitted by another player");
    if (r.kind == SubmitResult::Kind::AlreadyMine) {
        auto run = db_.GetRun(r.runId);
        return Send(res, 200, json{{"id", r.runId}, {"state", run ? run->state : "pending"}});
    }
    // Comes after AddRun has returned, so the run is already stored when the worker wakes to look
    // for it.
    worker_.Notify();
    Send(res, 202, json{{"id", r.runId}, {"state", "pending"}});
}

// Needs no token. The rank is worked out at each request, because later runs can move it, and
// stays 0 for a run that is not verified.
void ScoreApi::RunStatus(const httplib::Request& req, httplib::Response& res) {
    auto run = db_.GetRun(RunId(req));
    if (!run) return Fail(res, 404, "no such run");
    json body{{"id", run->id}, {"state", run->state}, {"reason", run->reason}, {"score", run->score},
              {"turn", run->turn}, {"rank", 0}};
    if (run->state == "verified") body["rank"] = db_.RankOfScore(run->score, run->id);
    Send(res, 200, body);
}

// A pending or rejected run gets the same 404 as an unknown id, so its replay is not handed out.
void ScoreApi::RunReplay(const httplib::Request& req, httplib::Response& res) {
    auto bytes = db_.VerifiedReplay(RunId(req));
    if (!bytes) return Fail(res, 404, "no verified run with this id");
    res.status = 200;
    res.set_content(*bytes, "application/octet-stream");
}

// The answer is a bare array in rank order, empty while there are no verified runs.
void ScoreApi::Ranking(const httplib::Request&, httplib::Response& res) {
    json list = json::array();
    for (const RankingRow& r : db_.Top(kTopCount)) list.push_back(RankingRecord(r));
    Send(res, 200, list);
}

void ScoreApi::MyRank(const httplib::Request& req, httplib::Response& res) {
    auto player = Authorise(req, res);
    if (!player) return;
    // With the PostgreSQL store, a player without a verified run still gets 200, with rank, score
    // and run all 0.
    Send(res, 200, RankingRecord(db_.RankOf(player->id)));
}

}  // namespace server
