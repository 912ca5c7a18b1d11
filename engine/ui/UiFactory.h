#pragma once
// Builders for the usual widgets in the game's look, so that scene code reads as a
// layout: what goes where, how big, wired to what.
//
//   auto* canvas = Canvas::Create("Canvas");
//   auto* root = canvas->rootRect();
//   auto* ok = UiFactory::MakeButton(root, "Button_OK", "OK", {320, 96});
//   ok->rect()->SetAnchoredPosition({0, -200});
//   ok->onClick.AddListener([] { ... });
//
// Every element is anchored and pivoted at the centre of its parent unless said
// otherwise; move it with its UiRect afterwards.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStyle.h"

namespace engine {

class UiFactory {
public:
    // An empty element of the given size at `pos` from the parent's centre.
    static UiRect* Rect(UiRect* parent, const std::string& name, Vec2 size, Vec2 pos = {});
    // An empty element filling its parent.
    static UiRect* Fill(UiRect* parent, const std::string& name);
    // A plain colour box.
    static Image* Box(UiRect* parent, const std::string& name, Color color, Vec2 size, Vec2 pos = {});
    // A rounded panel with a soft shadow.
    static Image* Panel(UiRect* parent, const std::string& name, Vec2 size, Color color = UiStyle::panel,
                        bool shadow = true, float radius = UiStyle::panelRadius);
    // A full-screen dim that also catches every press meant for what lies behind.
    static Image* Dim(UiRect* parent, const std::string& name = "Dim", Color color = UiStyle::dim);
    // A label filling `size` (pass {} to fill the parent).
    static Text* Label(UiRect* parent, const std::string& name, const std::string& text, float fontSize,
                       Color color = UiStyle::text, bool bold = false, Text::Align align = Text::Align::MiddleCenter,
                       Vec2 size = {});
    static Image* Picture(UiRect* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 size,
                          Color color = {1, 1, 1, 1});
    // A rounded button with a centred label ("Text"). Primary: accent yellow with dark
    // text; otherwise a dark button with white text.
    static Button* MakeButton(UiRect* parent, const std::string& name, const std::string& label, Vec2 size,
                              bool primary = true);
    // A horizontal 0..1 slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
    static Slider* MakeSlider(UiRect* parent, const std::string& name, Vec2 size, Color fill = UiStyle::accent);
    // A rounded text box with "Text" and "Placeholder".
    static InputField* MakeInputField(UiRect* parent, const std::string& name, const std::string& placeholder,
                                      Vec2 size);
};

}  // namespace engine
