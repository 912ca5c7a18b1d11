#pragma once
// The HTTP routes of the score service, JSON over HTTP:
//   POST  /v1/players          register: {"id", "token"} (the token is shown once)
//   PATCH /v1/players/me       nickname, country, icon
//   POST  /v1/runs             the replay file's bytes: {"id", "state": "pending"}
//   GET   /v1/runs/{id}        {"id", "state", "reason", "score", "turn", "rank"}
//   GET   /v1/runs/{id}/replay the replay of a verified run
//   GET   /v1/ranking          the top 100, as records of the game's ranking file
//   GET   /v1/ranking/me       the player's own rank, score and turn
// "Authorization: Bearer TOKEN" where a player is needed. Errors answer {"error": "..."}.
#include <httplib.h>

#include <optional>

#include "server/Player.h"
#include "server/RateLimiter.h"
#include "server/ScoreDatabase.h"
#include "server/ServerOptions.h"
#include "server/VerifyWorker.h"

namespace server {

class ScoreApi {
public:
    static constexpr int kTopCount = 100;

    // All references must outlive the server the routes are mounted on.
    ScoreApi(ScoreDatabase& db, VerifyWorker& worker, const ServerOptions& options);

    void Mount(httplib::Server& http);

private:
    void Register(const httplib::Request& req, httplib::Response& res);
    void Patch(const httplib::Request& req, httplib::Response& res);
    void Submit(const httplib::Request& req, httplib::Response& res);
    void RunStatus(const httplib::Request& req, httplib::Response& res);
    void RunReplay(const httplib::Request& req, httplib::Response& res);
    void Ranking(const httplib::Request& req, httplib::Response& res);
    void MyRank(const httplib::Request& req, httplib::Response& res);

    // The player the bearer token names; otherwise answers 401 (or 429) and gives none.
    std::optional<Player> Authorise(const httplib::Request& req, httplib::Response& res);

    ScoreDatabase& db_;
    VerifyWorker& worker_;
    const ServerOptions& options_;
    RateLimiter perAddress_;
    RateLimiter perToken_;
};

}  // namespace server
