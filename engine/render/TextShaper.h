#pragma once
// Where each glyph of a run goes, as the font library places them when it draws a whole
// string: shaped by HarfBuzz on a FreeType face of the same file and size, light hinting,
// left to right, no script given, kerning on; pen positions in 26.6 fixed point. Lines
// laid out glyph by glyph therefore keep the spacing whole strings had.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace engine {

class TextShaper {
public:
    struct Placed {
        size_t at;     // byte of the text the glyph comes from
        int x = 0;     // pen, 26.6, from the run's start
        int y = 0;     // upward offset, 26.6
    };

    TextShaper() = default;
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Makes `font` (opened from `file` at `pixelSize`) shapeable; false if FreeType cannot
    // open the file (the caller then spaces glyphs by their advances).
    bool Add(TTF_Font* font, const std::string& file, int pixelSize);
    // Shapes bytes [begin, end) of `text` with `font` into `out` (cleared first) and returns
    // the pen's advance over the run (26.6); -1 if the font was not added.
    int Shape(TTF_Font* font, std::string_view text, size_t begin, size_t end, std::vector<Placed>& out);
    // Forgets every face (before their fonts close).
    void Clear();

private:
    struct Face {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
    };
    FT_Library library_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    std::unordered_map<TTF_Font*, Face> faces_;
};

}  // namespace engine
