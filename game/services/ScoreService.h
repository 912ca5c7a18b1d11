#pragma once
// The game as a client of the score service. Lives on the game-services object (which
// survives scene loads) and, while a "Ranking server" is set, works through the
// submission queue in a routine: registers the player once (the token goes to the player
// store), sends the profile whenever the nickname, country or icon is not what the server
// last took (once per start at least), sends each queued replay and
// follows it until the server has verified or rejected it. Offline or refused attempts
// wait and are retried with a growing pause; nothing leaves the queue until the server
// has answered for it.
//
// Traces {"event":"submit","state":"queued"|"sent"|"verified"|"rejected", ...}.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"
#include "game/services/SubmitEntry.h"

namespace game {

class SubmitQueue;

class ScoreService : public engine::Component {
public:
    static constexpr double kRequestTimeout = 10;
    static constexpr long long kMaxPauseMs = 10 * 60 * 1000;

    // Queues a finished run's replay for the server (the game-services report). Does
    // nothing while no server is set. Returns whether it was queued.
    static bool Report(const std::string& replayPath, int turn, long long score);
    // The pause before attempt number `tries` + 1, in milliseconds: 2 s, 4 s, 8 s … 10 min.
    static long long PauseMs(int tries);

protected:
    void OnStart() override;

private:
    engine::Routine RunCo();
    engine::Routine RegisterCo(const std::string& address);
    engine::Routine UpdateProfileCo(const std::string& address);
    engine::Routine UploadCo(const std::string& address, SubmitEntry entry);
    engine::Routine CheckCo(const std::string& address, SubmitEntry entry);
    // Sends one request and waits for its answer, kept in result_.
    engine::Routine SendCo(engine::HttpRequest req);
    void Postpone(SubmitQueue& queue, SubmitEntry& entry, const std::string& why);

    engine::WebResult result_;
    std::string sentProfile_;  // the profile the server last answered for; "" this start: none
    bool warnedPlainHttp_ = false;
};

}  // namespace game
