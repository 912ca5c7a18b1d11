/*
 * Works out the score service's base address and decides whether the stored token may go there.
 * The address is read afresh on each call, so a changed setting counts from the next request. The
 * token check looks at the parsed host, so a name that merely starts with "localhost" does not
 * pass for this machine.
 */
#include "game/services/ScoreServer.h"

#include <algorithm>
#include <cctype>

#include "engine/app/App.h"
#include "game/data/GameData.h"

namespace game {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The host of "scheme://[user@]host[:port][/path]", without the port.
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return "";
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    // An IPv6 host holds colons itself, so it is cut at its bracket, which is kept. Without a
    // closing bracket, npos + 1 wraps to 0 and the host comes out empty.
    if (!authority.empty() && authority[0] == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

bool IsLoopbackV4(const std::string& host) {
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return dots == 3;
}

}  // namespace

std::string ScoreServer::Address() {
    std::string a;
    // The address given for this run wins over the stored setting.
    if (engine::App* app = engine::App::Instance()) a = app->config().Get("services");
    if (a.empty()) a = GameData::RankingServer();
    while (!a.empty() && a.back() == '/') a.pop_back();
    return a;
}

std::string ScoreServer::Url(const std::string& route) { return Address() + route; }

bool ScoreServer::MaySendToken(const std::string& address) {
    const std::string a = Lower(address);
    if (a.rfind("https://", 0) == 0) return !HostOf(a).empty();
    if (a.rfind("http://", 0) != 0) return false;
    const std::string host = HostOf(a);
    return host == "localhost" || host == "[::1]" || IsLoopbackV4(host);
}

std::string ScoreServer::AuthHeader(const std::string& address) {
    const std::string token = GameData::ServicesToken();
    if (token.empty() || !MaySendToken(address)) return "";
    return "Authorization: Bearer " + token;
}

}  // namespace game
