/*
 * Turns a replay into a small text file and back, refusing anything that is not exactly in the
 * written form. The text is a magic and version line, a build, a seed and a start line, one line
 * per event, an end line with the claim, and a checksum over all of it. Reading checks size, magic
 * and checksum before it looks at the lines, then takes them in that fixed order. Write and Parse
 * mirror each other, so a change to a line has to be made in both.
 */
#include "game/replay/ReplayFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/core/TextFile.h"

namespace game {
namespace {

constexpr const char* kMagic = "volley-replay";
constexpr std::size_t kMaxBuild = 64;

// Eight digits and the closing zero fill the buffer exactly. The padding matters, because Hex8
// accepts nothing but eight digits.
std::string Hex(std::uint32_t v) {
    char b[9];
    std::snprintf(b, sizeof b, "%08x", v);
    return b;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    // Empty words are kept: two spaces in a row or one at the end give an extra word. The callers'
    // exact word counts therefore refuse stray spaces. An empty line gives one empty word.
    while (i <= line.size()) {
        const std::size_t j = line.find(' ', i);
        out.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return out;
}

// Plain decimal digits only, within [0, max].
bool Unsigned(const std::string& s, std::uint64_t max, std::uint64_t& out) {
    // Twenty digits are enough for the largest 64-bit value. Refusing a leading zero leaves one
    // spelling per number: 0 and 7 pass, 07 does not.
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since v * 10 + d would wrap around silently and a huge number
        // could pass as a small one.
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
        v = v * 10 + d;
    }
    if (v > max) return false;
    out = v;
    return true;
}

// The limit must not be negative, as the cast would make it huge. A minus sign is no digit, so
// negative values fail in Unsigned.
bool Int(const std::string& s, int max, int& out) {
    std::uint64_t v = 0;
    if (!Unsigned(s, static_cast<std::uint64_t>(max), v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool Hex8(const std::string& s, std::uint32_t& out) {
    if (s.size() != 8) return false;
    std::uint32_t v = 0;
    for (char c : s) {
        // Only lower-case letters count, as that is how Hex writes them.
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    out = v;
    return true;
}

bool BuildChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '_' || c == '+';
}

float FloatOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

constexpr int kMaxScore = std::numeric_limits<int>::max();
constexpr std::uint64_t kMaxStep = std::numeric_limits<std::uint32_t>::max();

// One event line after its step; false with a message.
bool EventLine(const std::vector<std::string>& w, Replay::Event& e, std::string& error) {
    // The caller has made sure that there are at least two words, the step and the kind.
    const std::string& kind = w[1];
    const std::size_t n = w.size();
    if (kind == "shot" && n == 3) {
        e.kind = Replay::Kind::Shot;
        // The comma form used from here on sets the message and returns false in one statement.
        if (!Hex8(w[2], e.value)) return error = "a shot's aim is not 8 hex digits", false;
        const float aim = FloatOf(e.value);
        // The finite test is needed for NaN, which would pass the comparison with 90 because any
        // comparison with it is false.
        if (!std::isfinite(aim) || std::fabs(aim) > 90.f) return error = "a shot's aim is outside the field", false;
        return true;
    }
    if (kind == "rocket" && n == 3) {
        e.kind = Replay::Kind::Rocket;
        int lane = 0;
        if (!Int(w[2], 2, lane)) return error = "a rocket's lane is not 0, 1 or 2", false;
        e.value = static_cast<std::uint32_t>(lane);
        return true;
    }
    if (kind == "callback" && n == 2) return e.kind = Replay::Kind::CallBack, true;
    if (kind == "continue" && n == 2) return e.kind = Replay::Kind::Continue, true;
    if (kind == "decline" && n == 2) return e.kind = Replay::Kind::Decline, true;
    if (kind == "check" && n == 9) {
        e.kind = Replay::Kind::Check;
        Replay::Check& c = e.check;
        std::uint64_t landing = 0;
        // The word count includes the step and the kind, so the values start at index 2, in the
        // order Write puts them.
        bool ok = Int(w[2], ReplayFormat::kMaxTurn, c.turn) && Int(w[3], kMaxScore, c.score) &&
                  Int(w[4], kMaxScore, c.bricks) && Int(w[5], kMaxScore, c.balls) && Hex8(w[6], c.landingX) &&
                  Hex8(w[8], c.field);
        // A dash stands for no landing and becomes -1; the step itself is read as unsigned and can
        // never be negative.
        if (ok && w[7] == "-") c.landingStep = -1;
        else if (ok && Unsigned(w[7], kMaxStep, landing)) c.landingStep = static_cast<std::int64_t>(landing);
        else ok = false;
        if (!ok) return error = "a check line is malformed", false;
        return true;
    }
    error = "unknown or malformed line '" + kind + "'";
    return false;
}

}  // namespace

// Plain bit-by-bit CRC-32 with the reflected polynomial, which needs no table. Empty input gives
// 0.
std::uint32_t ReplayFormat::Crc32(const char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        // Without the cast a byte above 127 could be sign-extended where char is signed, and would
        // flip the upper bits of the sum.
        crc ^= static_cast<unsigned char>(data[i]);
        // The subtraction makes a mask: all ones when the lowest bit is set, zero otherwise, so
        // the polynomial is mixed in only when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string ReplayFormat::Write(const Replay& r) {
    // Drops what Parse would refuse, so that an odd build name cannot make the file unreadable:
    // "1.2 (dev)" becomes "1.2dev". If nothing is left, a fixed word fills the place, as an empty
    // one is refused too.
    std::string build;
    for (char c : r.build)
        if (BuildChar(c) && build.size() < kMaxBuild) build += c;
    if (build.empty()) build = "unknown";
    std::ostringstream o;
    o << kMagic << ' ' << Replay::kVersion << '\n';
    o << "build " << build << '\n';
    o << "seed " << r.seed << '\n';
    if (r.resumed) o << "start resumed " << r.startTurn << ' ' << r.startScore << ' ' << r.startBalls << '\n';
    else o << "start fresh\n";
    for (const Replay::Event& e : r.events) {
        o << e.step << ' ';
        switch (e.kind) {
            case Replay::Kind::Shot: o << "shot " << Hex(e.value); break;
            case Replay::Kind::Rocket: o << "rocket " << e.value; break;
            case Replay::Kind::CallBack: o << "callback"; break;
            case Replay::Kind::Continue: o << "continue"; break;
            case Replay::Kind::Decline: o << "decline"; break;
            case Replay::Kind::Check: {
                const Replay::Check& c = e.check;
                o << "check " << c.turn << ' ' << c.score << ' ' << c.bricks << ' ' << c.balls << ' '
                  << Hex(c.landingX) << ' ';
                if (c.landingStep < 0) o << '-';
                else o << c.landingStep;
                o << ' ' << Hex(c.field);
                break;
            }
        }
        o << '\n';
    }
    const Replay::Outcome& c = r.claim;
    o << r.endStep << " end " << c.turn << ' ' << c.score << ' ' << c.bricks << ' ' << c.combos << '\n';
    std::string body = o.str();
    // The sum covers the body up to and including the line break of the end line, which is the
    // same range that Parse checks.
    body += "crc " + Hex(Crc32(body.data(), body.size())) + "\n";
    return body;
}

bool ReplayFormat::Read(const std::string& bytes, Replay& out, std::string& error) {
    out = Replay{};
    // Parse fills its target as it goes, so it works on a local replay. After a failure the caller
    // has an empty replay, not half of one.
    Replay read;
    if (!Parse(bytes, read, error)) return false;
    out = std::move(read);
    return true;
}

bool ReplayFormat::Parse(const std::string& bytes, Replay& out, std::string& error) {
    if (bytes.size() > kMaxBytes) return error = "the file is larger than any replay (" + std::to_string(bytes.size()) + " bytes)", false;
    if (bytes.compare(0, std::strlen(kMagic) + 1, std::string(kMagic) + " ") != 0)
        return error = "not a replay file", false;
    if (bytes.empty() || bytes.back() != '\n') return error = "the file is truncated (no final line)", false;
    // The last line is the checksum of everything before it.
    const std::size_t lastStart = bytes.rfind('\n', bytes.size() - 2) + 1;
    const std::string crcLine = bytes.substr(lastStart, bytes.size() - 1 - lastStart);
    std::uint32_t crc = 0;
    if (crcLine.compare(0, 4, "crc ") != 0 || !Hex8(crcLine.substr(4), crc))
        return error = "the file is truncated (no checksum line)", false;
    if (crc != Crc32(bytes.data(), lastStart)) return error = "the file is damaged (checksum mismatch)", false;

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < lastStart;) {
        // A line break is found each time, because the byte just before lastStart is one.
        const std::size_t j = bytes.find('\n', i);
        lines.push_back(bytes.substr(i, j - i));
        i = j + 1;
    }
    // Four header lines and the end line are the least a replay has, and the later indices and the
    // subtraction of 5 rely on it.
    if (lines.size() < 5) return error = "the file is truncated (header or end missing)", false;
    std::vector<std::string> w = Words(lines[0]);
    if (w.size() != 2) return error = "not a replay file", false;
    if (w[1] != std::to_string(Replay::kVersion)) return error = "replay format version " + w[1] + " is not supported", false;
    w = Words(lines[1]);
    if (w.size() != 2 || w[0] != "build" || w[1].empty() || w[1].size() > kMaxBuild) return error = "bad build line", false;
    for (char c : w[1])
        if (!BuildChar(c)) return error = "bad build line", false;
    out.build = w[1];
    w = Words(lines[2]);
    if (w.size() != 2 || w[0] != "seed" || !Unsigned(w[1], std::numeric_limits<std::uint64_t>::max(), out.seed))
        return error = "bad seed line", false;
    w = Words(lines[3]);
    if (w.size() == 2 && w[0] == "start" && w[1] == "fresh") {
        out.resumed = false;
    } else if (w.size() == 5 && w[0] == "start" && w[1] == "resumed" && Int(w[2], kMaxTurn, out.startTurn) &&
               out.startTurn >= 1 && Int(w[3], kMaxScore, out.startScore) && Int(w[4], kMaxTurn, out.startBalls)) {
        out.resumed = true;
    } else {
        return error = "bad start line", false;
    }
    if (lines.size() - 5 > kMaxEvents) return error = "the file holds more events than any run", false;
    std::uint64_t last = 0;
    // Events lie between the four header lines and the end line, which the condition i + 1 leaves
    // out.
    for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
        w = Words(lines[i]);
        Replay::Event e;
        std::uint64_t step = 0;
        if (w.size() < 2 || !Unsigned(w[0], kMaxStep, step)) return error = "line " + std::to_string(i + 1) + ": no step", false;
        // Equal steps are fine, since several inputs may fall before one step: 10, 10, 12 passes
        // and 10, 9 does not. ReplayDriver relies on this order.
        if (step < last) return error = "line " + std::to_string(i + 1) + ": steps go backwards", false;
        // The right side is built first, so the message from EventLine is kept behind the line
        // number.
        if (!EventLine(w, e, error)) return error = "line " + std::to_string(i + 1) + ": " + error, false;
        e.step = static_cast<std::uint32_t>(step);
        last = step;
        out.events.push_back(e);
    }
    w = Words(lines.back());
    std::uint64_t end = 0;
    Replay::Outcome& c = out.claim;
    // The end may share the step of the last event but not lie before it.
    if (w.size() != 6 || w[1] != "end" || !Unsigned(w[0], kMaxStep, end) || end < last || !Int(w[2], kMaxTurn, c.turn) ||
        c.turn < 1 || !Int(w[3], kMaxScore, c.score) || !Int(w[4], kMaxScore, c.bricks) || !Int(w[5], kMaxScore, c.combos))
        return error = "the file is truncated or its end line is malformed", false;
    out.endStep = static_cast<std::uint32_t>(end);
    return true;
}

bool ReplayFormat::ReadFile(const std::string& path, Replay& out, std::string& error) {
    std::string bytes;
    // When the file itself cannot be read, out is left untouched, unlike after a failed parse.
    if (!engine::TextFile::Read(path, bytes, error, kMaxBytes)) return false;
    return Read(bytes, out, error);
}

}  // namespace game
