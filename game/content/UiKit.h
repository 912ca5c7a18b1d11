#pragma once
// Builders for the pieces every screen is made of, so that screens built by different
// hands look like one game (rounded violet panels, yellow primary buttons, one type
// scale). Sizes are canvas reference units (720 × 1280); every builder returns the
// component a caller most often touches next and names the object so tests can find it.
//
//   auto* panel = UiKit::Panel(root, {600, 420});
//   auto* ok = UiKit::Button(panel->rect(), "OK", ButtonStyle::Primary, {240, 96}, "ButtonOk");
//   ok->rect()... ok->onClick.AddListener([this] { Click_Okay(); });
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/content/ButtonBase.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class UiRect;
class Canvas;
class Transform;
}  // namespace engine

namespace game {

enum class ButtonStyle {
    Primary,    // yellow accent, dark bold text: the one action a screen is about
    Secondary,  // lighter violet, white text: every other choice
    Icon,       // round, lighter violet, a white icon
};

class UiKit {
public:
    // Type scale and spacing.
    static constexpr float kTitle = 56, kScore = 64, kHud = 32, kButtonText = 36, kBody = 28, kSmall = 22;
    static constexpr float kMargin = 24, kButtonHeight = 88, kIconSize = 64;
    static constexpr float kPopupMaxWidth = 640, kRadius = 24;
    // No label is drawn smaller than this many window pixels, however short the window.
    static constexpr float kMinTextPixels = 14;

    // Canvas sorting orders: a scene's screens, the shared coin and gem bar above them,
    // popups (which dim the bar too), and the common layer's toast and fade on top.
    static constexpr int kOrderScene = 0, kOrderCoinBar = 50, kOrderPopup = 60, kOrderCommon = 100;

    // Sprite names registered by RegisterSprites(). White ones take the image's colour.
    static inline const std::string kSpriteCircle = "ui/circle";      // white disc
    static inline const std::string kSpriteSpinner = "ui/spinner";    // white dots, fading round
    static inline const std::string kSpriteCoin = "ui/coin";          // gold coin
    static inline const std::string kSpriteGem = "ui/gem";            // cyan gem
    static inline const std::string kSpritePause = "ui/icon_pause";
    static inline const std::string kSpritePlay = "ui/icon_play";
    static inline const std::string kSpriteHome = "ui/icon_home";
    static inline const std::string kSpriteClose = "ui/icon_close";
    static inline const std::string kSpriteArrowLeft = "ui/icon_arrow_left";
    static inline const std::string kSpriteArrowRight = "ui/icon_arrow_right";
    static inline const std::string kSpriteStar = "ui/icon_star";
    static inline const std::string kSpriteRocket = "ui/icon_rocket";

    // Draws and registers the sprites above; later calls do nothing.
    static void RegisterSprites();

    // A root canvas (720 × 1280 reference) at the given sorting order.
    static engine::Canvas* Canvas(const std::string& name, int sortingOrder = kOrderScene,
                                  engine::Transform* parent = nullptr);
    // Makes the object's rectangle fill its parent (the rectangle is added if missing).
    static engine::UiRect* FullRect(engine::GameObject* go);
    // An empty rectangle filling the parent: a group to fade or hide as one.
    static engine::UiRect* Group(engine::UiRect* parent, const std::string& name);

    // A rounded panel with a soft shadow, centred in the parent.
    static engine::Image* Panel(engine::UiRect* parent, engine::Vec2 size, const std::string& name = "Panel",
                                engine::Color colour = Palette::Panel);
    // A button with a centred label, centred in the parent; place it with rect()->Place.
    // At least kButtonHeight tall whatever size asks for. With ButtonStyle::Icon the
    // label is the icon's sprite name (the same as IconButton).
    static ButtonBase* Button(engine::UiRect* parent, const std::string& label, ButtonStyle style,
                              engine::Vec2 size, const std::string& name = "");
    // A round button showing a registered icon sprite (kSprite...).
    static ButtonBase* IconButton(engine::UiRect* parent, const std::string& iconName,
                                  engine::Vec2 size = {kButtonHeight, kButtonHeight}, const std::string& name = "");
    // A label filling its parent; place it with rect()->Place to give it its own box.
    static engine::Text* Label(engine::UiRect* parent, const std::string& text, float size,
                               engine::Color colour = Palette::TextPrimary, bool bold = false,
                               engine::Text::Align align = engine::Text::Align::MiddleCenter,
                               const std::string& name = "Label");
    // A picture of a registered sprite, centred in the parent.
    static engine::Image* Icon(engine::UiRect* parent, const std::string& spriteName, engine::Vec2 size,
                               const std::string& name = "Icon", engine::Color colour = {1, 1, 1, 1});
    // A full-screen 60 % black that also catches every touch behind a popup.
    static engine::Image* Dim(engine::UiRect* parent, const std::string& name = "Dim");
    // A display-only bar (experience and the like): an accent fill over the given track, no
    // knob, deaf to touches, starting empty.
    static engine::Slider* Bar(engine::UiRect* parent, const std::string& name, engine::Vec2 size,
                               engine::Color track);
};

}  // namespace game
