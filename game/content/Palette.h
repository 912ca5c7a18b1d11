#pragma once
// The game's colours, in one place: nothing else in the game writes a literal colour.
#include "engine/core/Math.h"

namespace game::Palette {

using engine::Color;

inline constexpr Color BackgroundTop = Color::RGB(0x241c3a);
inline constexpr Color BackgroundBottom = Color::RGB(0x2f2550);
inline constexpr Color Panel = Color::RGB(0x3b3253);
inline constexpr Color PanelLight = Color::RGB(0x4a4066);
inline constexpr Color Shadow = Color(0, 0, 0, 0.35f);
inline constexpr Color Dim = Color(0, 0, 0, 0.6f);
inline constexpr Color TextPrimary = Color::RGB(0xffffff);
inline constexpr Color TextSecondary = Color::RGB(0xdbd5e4);
inline constexpr Color TextDark = Color::RGB(0x241c3a);
inline constexpr Color Greyed = Color::RGB(0x3b3253);
// A control that is switched off but must still be seen (a muted volume icon).
inline constexpr Color Muted = Color::RGB(0x8a80a3);
inline constexpr Color Accent = Color::RGB(0xffd34d);
inline constexpr Color Coin = Color::RGB(0xffc83d);
inline constexpr Color Gem = Color::RGB(0x4de1ff);
inline constexpr Color Danger = Color::RGB(0xff5d73);
inline constexpr Color Ball = Color::RGB(0xffffff);
inline constexpr Color AimLine = Color::RGB(0xffffff);
inline constexpr Color Pickup = Color::RGB(0x7dff9a);
// Play field.
inline constexpr Color HudBand = Color::RGB(0x1b1530);         // behind the score and the turn
inline constexpr Color FieldLine = Color(1, 1, 1, 0.22f);       // the launcher line
inline constexpr Color BrickHighlight = Color(1, 1, 1, 0.10f);  // the lit upper half of a brick
inline constexpr Color HitSpark = Color(1, 1, 1, 0.9f);         // sparks where a ball hits

// Brick ramp from weakest to strongest: one step every five turns or so walks the whole
// wheel over the first ~110 turns (teal, green, gold, orange, red, magenta, violet,
// blue). Every step is as light as white numbers allow (4.5 : 1 or better) and as
// saturated as that lightness allows; neighbours sit far enough apart in hue to tell
// apart, and the dark yellow-greens (olive) are skipped.
inline constexpr int BrickRampSize = 24;
inline constexpr Color BrickRamp[BrickRampSize] = {
    Color::RGB(0x00837e), Color::RGB(0x008568), Color::RGB(0x008744), Color::RGB(0x358600),
    Color::RGB(0x917000), Color::RGB(0xa26900), Color::RGB(0xb25f00), Color::RGB(0xc45200),
    Color::RGB(0xd73b00), Color::RGB(0xd93733), Color::RGB(0xd9344d), Color::RGB(0xd73464),
    Color::RGB(0xd3357a), Color::RGB(0xcc398f), Color::RGB(0xc43ea3), Color::RGB(0xb944b6),
    Color::RGB(0xab4ac7), Color::RGB(0x9c51d6), Color::RGB(0x8958e2), Color::RGB(0x745fe9),
    Color::RGB(0x5667ed), Color::RGB(0x336deb), Color::RGB(0x0073df), Color::RGB(0x0079c6),
};

// Combo pictures "x1" … "x10", from calm to hot, with a dark rim that reads on any brick.
inline constexpr int ComboRampSize = 10;
inline constexpr Color ComboRamp[ComboRampSize] = {
    Color::RGB(0x9cecff), Color::RGB(0x7dffc4), Color::RGB(0x9dff6b), Color::RGB(0xd9ff4d),
    Color::RGB(0xffd34d), Color::RGB(0xffa83d), Color::RGB(0xff7a45), Color::RGB(0xff4d6d),
    Color::RGB(0xff4dc4), Color::RGB(0xc46bff),
};
inline constexpr Color ComboRim = Color::RGB(0x1a1330);
// Bonus banners: the ribbon behind "ALL CLEAR" and the lucky burst.
inline constexpr Color BannerRibbon = Color::RGB(0x6a4bd6);
inline constexpr Color BannerRibbonDark = Color::RGB(0x4a33a3);
// The rocket's exhaust, and the tint of its target areas.
inline constexpr Color RocketFlame = Color::RGB(0xff9a3d);
inline constexpr Color RocketSmoke = Color(0.86f, 0.84f, 0.9f, 0.0f);
inline constexpr Color RocketAreaTint = Color(1.0f, 0.827f, 0.302f, 0.18f);
// The experience bar's empty track.
inline constexpr Color ExpTrack = Color::RGB(0x2a2142);

}  // namespace game::Palette
