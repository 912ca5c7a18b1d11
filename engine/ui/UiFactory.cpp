/*
 * Assembles widgets from UiRect elements and the components added to their game objects. Rect and
 * Fill create the bare elements, the image and label builders put one graphic on them, and the
 * button, slider and input field combine those and hand the parts to the controlling component.
 * That component sits on the widget's root object, so moving or resizing the root carries the rest
 * along. Rounded shapes come from UiArt and are tinted per image.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiArt.h"

namespace engine {

UiRect* UiFactory::Rect(UiRect* parent, const std::string& name, Vec2 size, Vec2 pos) {
    UiRect* r = UiRect::Create(name, parent);
    r->sizeDelta = size;
    r->SetAnchoredPosition(pos);
    return r;
}

UiRect* UiFactory::Fill(UiRect* parent, const std::string& name) {
    UiRect* r = UiRect::Create(name, parent);
    r->Stretch();
    return r;
}

Image* UiFactory::Box(UiRect* parent, const std::string& name, Color color, Vec2 size, Vec2 pos) {
    Image* img = Rect(parent, name, size, pos)->gameObject()->Add<Image>();
    img->color = color;
    return img;
}

// The colour is only a tint, so panels with the same radius and shadow setting share one sprite.
Image* UiFactory::Panel(UiRect* parent, const std::string& name, Vec2 size, Color color, bool shadow, float radius) {
    Image* img = Rect(parent, name, size)->gameObject()->Add<Image>();
    UiArt::MakeRounded(img, color, radius, shadow);
    return img;
}

Image* UiFactory::Dim(UiRect* parent, const std::string& name, Color color) {
    Image* img = Fill(parent, name)->gameObject()->Add<Image>();
    img->color = color;
    return img;
}

Text* UiFactory::Label(UiRect* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                       bool bold, Text::Align align, Vec2 size) {
    // One positive side is enough to get a fixed size; only when neither is positive does the
    // label fill its parent.
    UiRect* r = size.x > 0 || size.y > 0 ? Rect(parent, name, size) : Fill(parent, name);
    Text* t = r->gameObject()->Add<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetBold(bold);
    t->color = color;
    t->alignment = align;
    // Labels take no part in hit testing, so a press on a button's caption goes to the button's
    // background.
    t->raycastTarget = false;
    return t;
}

Image* UiFactory::Picture(UiRect* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 size,
                          Color color) {
    Image* img = Rect(parent, name, size)->gameObject()->Add<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->preserveAspect = true;
    return img;
}

Button* UiFactory::MakeButton(UiRect* parent, const std::string& name, const std::string& label, Vec2 size,
                              bool primary) {
    // Capping the radius at half the height keeps the corners from overlapping: a button 40 high
    // gets at most 20.
    Image* bg = Panel(parent, name, size, primary ? UiStyle::accent : UiStyle::backgroundLight, true,
                      std::min(UiStyle::panelRadius, size.y * 0.5f));
    Button* b = bg->gameObject()->Add<Button>();
    b->targetGraphic = bg;
    Label(bg->rect(), "Text", label, UiStyle::button, primary ? UiStyle::accentText : UiStyle::text, true);
    return b;
}

Slider* UiFactory::MakeSlider(UiRect* parent, const std::string& name, Vec2 size, Color fill) {
    UiRect* root = Rect(parent, name, size);
    // The whole slider is the hit area, not just the thin track.
    Image* hit = root->gameObject()->Add<Image>();
    // Fully transparent, so the draw list skips it, yet it remains the graphic that presses can
    // hit.
    hit->color = {1, 1, 1, 0};
    // The track is 30% of the height but at least 8 units: a height of 40 gives 12, while 20 would
    // give 6 and is raised to 8. The knob is as wide as the slider is high.
    float track = std::max(8.f, size.y * 0.3f);
    float knob = size.y;

    UiRect* bgR = UiRect::Create("Background", root);
    bgR->SetAnchors({0, 0.5f}, {1, 0.5f});
    bgR->sizeDelta = {0, track};
    Image* bg = bgR->gameObject()->Add<Image>();
    UiArt::MakeRounded(bg, UiStyle::background, track * 0.5f, false);
    bg->raycastTarget = false;

    // Fill and handle share one area, inset by half the knob, so the fill always ends
    // under the knob's centre.
    UiRect* fillArea = UiRect::Create("Fill Area", root);
    fillArea->SetAnchors({0, 0.5f}, {1, 0.5f});
    // Stretched anchors make the width relative to the parent: a slider 300 wide with a knob of 40
    // gets an area of 260, running from 20 to 280.
    fillArea->sizeDelta = {-knob, track};
    UiRect* fillR = UiRect::Create("Fill", fillArea);
    fillR->SetAnchors({0, 0}, {0, 1});
    fillR->pivot = {0, 0.5f};
    // Starts the fill half a knob left of its area, at the slider's own left edge, so that it
    // lines up with the background track.
    fillR->SetOffsets({-knob * 0.5f, 0}, {0, 0});
    Image* f = fillR->gameObject()->Add<Image>();
    UiArt::MakeRounded(f, fill, track * 0.5f, false);
    f->raycastTarget = false;

    UiRect* handleArea = UiRect::Create("Handle Slide Area", root);
    // The same half-knob inset on both sides as the fill area, so the knob stays within the
    // slider's ends.
    handleArea->Stretch({knob * 0.5f, 0}, {knob * 0.5f, 0});
    UiRect* handleR = UiRect::Create("Handle", handleArea);
    handleR->sizeDelta = {knob, knob};
    Image* h = handleR->gameObject()->Add<Image>();
    h->sprite = UiArt::Circle(knob);
    h->color = UiStyle::text;
    h->raycastTarget = false;

    Slider* s = root->gameObject()->Add<Slider>();
    s->fillRect = fillR;
    s->handleRect = handleR;
    s->targetGraphic = h;
    // Must follow the assignments above, since it needs the fill and handle to place them for the
    // starting value.
    s->UpdateVisuals();
    return s;
}

InputField* UiFactory::MakeInputField(UiRect* parent, const std::string& name, const std::string& placeholder,
                                      Vec2 size) {
    Image* bg = Panel(parent, name, size, UiStyle::background, false, std::min(UiStyle::panelRadius, size.y * 0.5f));
    UiRect* area = UiRect::Create("Text Area", bg->rect());
    // Insets of 24 at the sides and 8 above and below keep the text clear of the rounded corners.
    // Both labels fill this one area with the same size and alignment, so typed text starts where
    // the placeholder did.
    area->Stretch({24, 8}, {24, 8});
    Text* ph = Label(area, "Placeholder", placeholder, UiStyle::body, UiStyle::textSecondary.WithAlpha(0.5f), false,
                     Text::Align::MiddleLeft);
    ph->SetWrap(false);
    Text* t = Label(area, "Text", "", UiStyle::body, UiStyle::text, false, Text::Align::MiddleLeft);
    // Without wrapping, a long entry stays on one line instead of breaking at the box's width.
    t->SetWrap(false);
    InputField* in = bg->gameObject()->Add<InputField>();
    in->textComponent = t;
    in->placeholder = ph;
    in->targetGraphic = bg;
    in->transition = Selectable::Transition::None;
    in->caretColor = UiStyle::accent;
    return in;
}

}  // namespace engine
