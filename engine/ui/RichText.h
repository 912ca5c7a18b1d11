#pragma once
// Rich-text tags of labels: <size=N>…</size> (N in reference pixels), <color=#rrggbb>…
// </color> (also #rrggbbaa and a few names: white, black, red, green, blue, yellow, cyan,
// magenta, orange, grey), and <b>…</b>; tags nest. Anything that is not a well-formed,
// properly closed tag — "<size=>", "<color=#zzz>", an opening tag never closed, a closing
// tag never opened, "<" alone — is ordinary text and shows as typed. Parsing never fails.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichRun {
    std::string text;  // may hold '\n'
    float size = 0;
    bool bold = false;
    bool hasColor = false;  // a colour tag is in force
    Color color;            // the tag's colour when hasColor
    bool operator==(const RichRun&) const = default;
};

class RichText {
public:
    // Splits `s` into runs of one style, starting from the label's own size and weight.
    // Neighbouring runs of the same style are merged.
    static std::vector<RichRun> Parse(const std::string& s, float size, bool bold);
    // The runs of `s` with no tags honoured (one run, or none for an empty string).
    static std::vector<RichRun> Plain(const std::string& s, float size, bool bold);
    // "#rrggbb", "#rrggbbaa" or one of the names above.
    static bool ParseColor(const std::string& v, Color& out);
    // The text with every honoured tag taken out (what a reader sees).
    static std::string Strip(const std::string& s);
};

}  // namespace engine
