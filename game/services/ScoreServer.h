#pragma once
// Where the score service is, and whether it may be trusted with the player's token.
// The address is --services URL for this run, else the stored "Ranking server" setting;
// empty means offline (the local game-services stand-in, the shipped ranking file).
#include <string>

namespace game {

class ScoreServer {
public:
    static std::string Address();
    // The address with a route appended: Url("/v1/ranking").
    static std::string Url(const std::string& route);
    // A token travels only over https, or plain http to this machine (127.0.0.0/8,
    // [::1], localhost): anything else could be read on the way.
    static bool MaySendToken(const std::string& address);
    // "Authorization: Bearer …" when a token is stored and may go to `address`; else "".
    static std::string AuthHeader(const std::string& address);
};

}  // namespace game
