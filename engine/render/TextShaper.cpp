/*
 * Turns runs of UTF-8 bytes into glyph positions with HarfBuzz, on FreeType faces opened here and
 * keyed by the TTF_Font pointer they stand for. Shape can use a pointer only after Add has
 * succeeded for it. The FreeType library and the one buffer are made at first need, and Clear
 * frees them with the faces.
 */
#include "engine/render/TextShaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace engine {

TextShaper::~TextShaper() { Clear(); }

bool TextShaper::Add(TTF_Font* font, const std::string& file, int pixelSize) {
    if (faces_.count(font)) return true;
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return false;
    }
    Face f;
    if (FT_New_Face(library_, file.c_str(), 0, &f.ft) != 0) return false;
    // The font library's own set-up: the size in points at 72 dpi, light hinting.
    if (FT_Set_Char_Size(f.ft, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0) != 0) {
        FT_Done_Face(f.ft);
        return false;
    }
    f.hb = hb_ft_font_create_referenced(f.ft);
    hb_ft_font_set_load_flags(f.hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
    faces_.emplace(font, f);
    return true;
}

int TextShaper::Shape(TTF_Font* font, std::string_view text, size_t begin, size_t end, std::vector<Placed>& out) {
    out.clear();
    auto it = faces_.find(font);
    if (it == faces_.end()) return -1;
    if (!buffer_) buffer_ = hb_buffer_create();
    hb_buffer_clear_contents(buffer_);
    // The whole text goes in with the run's bounds, so clusters count bytes from the start of
    // `text`, not of the run.
    hb_buffer_add_utf8(buffer_, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                       static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, HB_SCRIPT_UNKNOWN);
    const hb_feature_t kern{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(it->second.hb, buffer_, &kern, 1);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &n);
    int x = 0;
    for (unsigned i = 0; i < n; ++i) {
        // An offset shifts one glyph and leaves the pen alone: advances 640 and 512, with offset
        // 64 on the second, give x 0 and 704 and return 1152.
        out.push_back({info[i].cluster, x + pos[i].x_offset, pos[i].y_offset});
        x += pos[i].x_advance;
    }
    return x;
}

void TextShaper::Clear() {
    for (auto& [font, f] : faces_) {
        hb_font_destroy(f.hb);
        FT_Done_Face(f.ft);
    }
    faces_.clear();
    if (buffer_) hb_buffer_destroy(buffer_);
    buffer_ = nullptr;
    // After the faces, which belong to this library; the null lets a later Add start it again.
    if (library_) FT_Done_FreeType(library_);
    library_ = nullptr;
}

}  // namespace engine
