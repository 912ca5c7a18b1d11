/*
 * Turns a tagged string into runs of one style in three passes: Tokenize cuts it into text and
 * possible tags, Match marks the pairs that nest properly, and Parse walks the tokens with a stack
 * of styles. Each token keeps its source text, so a tag that is not honoured comes out as typed.
 * Honoured tags come only in nested pairs, so the stack never loses its bottom entry, the label's
 * own style. Nothing is kept between calls.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

enum class TagKind { Size, Color, Bold };

// For a tag, size and color are filled only by an opening tag of that kind; honoured stays false
// until Match finds its partner.
struct Token {
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    float size = 0;
    Color color;
    std::string text;   // the literal text (for a tag: the whole tag as typed)
    bool honoured = false;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The characters are checked first because strtof alone would also take signs, exponents and
// trailing junk. "12.5" and ".5" pass; "-3", "1e3" and "0" fail.
bool ParseSize(const std::string& v, float& out) {
    if (v.empty() || v.size() > 8) return false;
    int dots = 0;
    for (char c : v) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    if (dots > 1 || v == ".") return false;
    out = std::strtof(v.c_str(), nullptr);
    return out > 0;
}

// A tag from the text between '<' and '>'; false if it is not one we honour.
bool ParseTag(const std::string& body, Token& t) {
    std::string b = body;
    t.closing = !b.empty() && b[0] == '/';
    if (t.closing) b.erase(0, 1);
    if (t.closing) {
        if (b == "size") t.kind = TagKind::Size;
        else if (b == "color") t.kind = TagKind::Color;
        else if (b == "b") t.kind = TagKind::Bold;
        else return false;
        return true;
    }
    // Names must match exactly, with no trimming or case folding: "<B>" and "< b>" stay text.
    if (b == "b") {
        t.kind = TagKind::Bold;
        return true;
    }
    if (b.rfind("size=", 0) == 0) {
        t.kind = TagKind::Size;
        return ParseSize(b.substr(5), t.size);
    }
    if (b.rfind("color=", 0) == 0) {
        t.kind = TagKind::Color;
        std::string v = b.substr(6);
        // One matching pair of quotes may surround the colour; the length check keeps a lone quote
        // from counting as both ends.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return RichText::ParseColor(v, t.color);
    }
    return false;
}

std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> out;
    // Joins text to a preceding text token, so pieces cut at a rejected '<' become one again.
    auto addText = [&](const std::string& txt) {
        if (txt.empty()) return;
        if (!out.empty() && !out.back().isTag) out.back().text += txt;
        else {
            Token t;
            t.text = txt;
            out.push_back(t);
        }
    };
    size_t i = 0;
    while (i < s.size()) {
        size_t lt = s.find('<', i);
        if (lt == std::string::npos) {
            addText(s.substr(i));
            break;
        }
        addText(s.substr(i, lt - i));
        size_t gt = s.find('>', lt + 1);
        size_t nextLt = s.find('<', lt + 1);
        // Another '<' before the '>' means this one opens nothing. Only this character is
        // consumed, so in "a < <b>x</b>" the later <b> is still found.
        if (gt == std::string::npos || (nextLt != std::string::npos && nextLt < gt)) {
            addText("<");  // not a tag: this '<' is text
            i = lt + 1;
            continue;
        }
        Token t;
        t.isTag = true;
        t.text = s.substr(lt, gt - lt + 1);
        // A failed ParseTag may have partly filled t, so only its text is used.
        if (ParseTag(s.substr(lt + 1, gt - lt - 1), t)) out.push_back(t);
        else addText(t.text);
        i = gt + 1;
    }
    return out;
}

// Pairs opening and closing tags; only properly nested pairs are honoured.
void Match(std::vector<Token>& toks) {
    std::vector<size_t> open;
    for (size_t i = 0; i < toks.size(); ++i) {
        Token& t = toks[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
            continue;
        }
        // Only the innermost open tag can be closed. One left unclosed therefore blocks those
        // around it: in "<b><size=5>x</b>" nothing is honoured.
        if (!open.empty() && toks[open.back()].kind == t.kind) {
            toks[open.back()].honoured = true;
            t.honoured = true;
            open.pop_back();
        }
    }
}

struct Style {
    float size;
    bool bold;
    bool hasColor;
    Color color;
};

}  // namespace

bool RichText::ParseColor(const std::string& v, Color& out) {
    static const struct {
        const char* name;
        std::uint32_t hex;
    } names[] = {{"white", 0xffffff}, {"black", 0x000000}, {"red", 0xff0000},    {"green", 0x008000},
                 {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"cyan", 0x00ffff}, {"magenta", 0xff00ff},
                 {"orange", 0xffa500}, {"grey", 0x808080},  {"gray", 0x808080}};
    if (v.empty()) return false;
    if (v[0] != '#') {
        for (auto& n : names)
            if (v == n.name) {
                out = Color::RGB(n.hex);
                return true;
            }
        return false;
    }
    if (v.size() != 7 && v.size() != 9) return false;
    // The defaults of 15 make alpha 15 * 16 + 15 = 255, fully opaque, when only six digits are
    // given. "#ff8000" gives red 255, green 128 and blue 0, each divided by 255.
    int d[8] = {15, 15, 15, 15, 15, 15, 15, 15};
    for (size_t i = 1; i < v.size(); ++i) {
        d[i - 1] = HexDigit(v[i]);
        if (d[i - 1] < 0) return false;
    }
    // Written only once every digit has proved valid, so a failure leaves out untouched.
    out = {(d[0] * 16 + d[1]) / 255.f, (d[2] * 16 + d[3]) / 255.f, (d[4] * 16 + d[5]) / 255.f,
           (d[6] * 16 + d[7]) / 255.f};
    return true;
}

std::vector<RichRun> RichText::Plain(const std::string& s, float size, bool bold) {
    if (s.empty()) return {};
    return {RichRun{s, size, bold, false, {}}};
}

std::vector<RichRun> RichText::Parse(const std::string& s, float size, bool bold) {
    auto toks = Tokenize(s);
    Match(toks);
    std::vector<RichRun> runs;
    std::vector<Style> stack{{size, bold, false, {}}};
    auto emit = [&](const std::string& txt) {
        if (txt.empty()) return;
        const Style& st = stack.back();
        if (!runs.empty()) {
            RichRun& last = runs.back();
            // Merges with the previous run when the style is equal, so an unclosed "<b>x" is one
            // run. Colours are compared only when a colour tag is in force.
            if (last.size == st.size && last.bold == st.bold && last.hasColor == st.hasColor &&
                (!st.hasColor || last.color == st.color)) {
                last.text += txt;
                return;
            }
        }
        runs.push_back({txt, st.size, st.bold, st.hasColor, st.color});
    };
    for (const Token& t : toks) {
        if (!t.isTag || !t.honoured) {
            emit(t.text);
            continue;
        }
        if (t.closing) {
            // Returns to the style around the pair, not to the label's: in
            // "<size=20>a<size=30>b</size>c</size>" the c has size 20.
            stack.pop_back();
            continue;
        }
        Style st = stack.back();
        if (t.kind == TagKind::Size) st.size = t.size;
        else if (t.kind == TagKind::Bold) st.bold = true;
        else {
            st.hasColor = true;
            st.color = t.color;
        }
        stack.push_back(st);
    }
    return runs;
}

std::string RichText::Strip(const std::string& s) {
    std::string out;
    // Size and weight do not matter here, as only the text is joined.
    for (auto& r : Parse(s, 1, false)) out += r.text;
    return out;
}

}  // namespace engine
