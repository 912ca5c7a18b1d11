/*
 * Packs the active items of a row into one centred block. Each frame OnLateUpdate joins the items'
 * active flags and label texts into a key and calls Arrange only when it changed. After changing
 * the gap or a picture's size, call Arrange directly, as the key does not cover them.
 */
#include "game/scenes/CentredRow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace game {
namespace {

float WidthOf(engine::UiRect* r) {
    if (engine::Text* t = r->gameObject()->Get<engine::Text>()) return t->PreferredSize().x;
    return r->sizeDelta.x;
}

}  // namespace

void CentredRow::Arrange() {
    float total = 0;
    int shown = 0;
    for (auto& ref : items)
        if (engine::UiRect* r = ref.Get(); r && r->gameObject()->activeSelf()) {
            total += WidthOf(r);
            ++shown;
        }
    if (shown == 0) return;
    total += gap * static_cast<float>(shown - 1);
    // Widths 40, 70 and 60 with a gap of 14 total 198: x starts at -99 and the centres land at
    // -79, -10 and 69.
    float x = -total * 0.5f;
    for (auto& ref : items) {
        engine::UiRect* r = ref.Get();
        if (!r || !r->gameObject()->activeSelf()) continue;
        const float w = WidthOf(r);
        // Centred anchors and pivot: the item's centre sits halfway along its share.
        r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->pivot = {0.5f, 0.5f};
        if (r->gameObject()->Get<engine::Text>()) r->sizeDelta.x = w;
        r->SetAnchoredPosition({x + w * 0.5f, r->anchoredPosition().y});
        x += w + gap;
    }
}

void CentredRow::OnLateUpdate() {
    // Measuring text costs a layout: arrange again only when a label or the items changed.
    std::string key;
    for (auto& ref : items)
        if (engine::UiRect* r = ref.Get()) {
            key += r->gameObject()->activeSelf() ? '1' : '0';
            if (engine::Text* t = r->gameObject()->Get<engine::Text>()) key += t->text();
            // The separator keeps texts of neighbouring labels from running together into the same
            // key.
            key += '\x1f';
        }
    if (arranged_ && key == shown_) return;
    shown_ = key;
    arranged_ = true;
    Arrange();
}

}  // namespace game
