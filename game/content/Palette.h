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
// apart, and the dark yellow-greens (olive) are skipped. Yellow and amber dark enough
// for white numbers are mustard and brown, so those steps stay bright and clean and
// carry dark numbers instead (BrickNumber).
inline constexpr int BrickRampSize = 24;
inline constexpr Color BrickRamp[BrickRampSize] = {
    Color::RGB(0x00837e), Color::RGB(0x008568), Color::RGB(0x008744), Color::RGB(0x358600),
    Color::RGB(0xf5b800), Color::RGB(0xffa31a), Color::RGB(0xff8a1f), Color::RGB(0xc45200),
    Color::RGB(0xd73b00), Color::RGB(0xd93733), Color::RGB(0xd9344d), Color::RGB(0xd73464),
    Color::RGB(0xd3357a), Color::RGB(0xcc398f), Color::RGB(0xc43ea3), Color::RGB(0xb944b6),
    Color::RGB(0xab4ac7), Color::RGB(0x9c51d6), Color::RGB(0x8958e2), Color::RGB(0x745fe9),
    Color::RGB(0x5667ed), Color::RGB(0x336deb), Color::RGB(0x0073df), Color::RGB(0x0079c6),
};
// The number on a brick of a ramp step: white, dark on the bright yellow-to-orange steps.
inline constexpr int BrickBrightFirst = 4, BrickBrightLast = 6;
inline constexpr Color BrickNumber(int step) {
    return step >= BrickBrightFirst && step <= BrickBrightLast ? TextDark : TextPrimary;
}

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
// Ball skins, by skin number: body, pattern colour, rim (and halo).
struct SkinInk {
    Color base, accent, rim;
};
inline constexpr int SkinInkCount = 24;
inline constexpr SkinInk SkinInks[SkinInkCount] = {
    {Color::RGB(0xffffff), Color::RGB(0xe8e4f0), Color::RGB(0xcfc8de)},  // Basic
    {Color::RGB(0xff7a3d), Color::RGB(0xffb347), Color::RGB(0xc2451b)},  // Ember
    {Color::RGB(0x5ef2b0), Color::RGB(0xe0fff2), Color::RGB(0x1fae78)},  // Mint
    {Color::RGB(0xff6fae), Color::RGB(0xffffff), Color::RGB(0xd63f84)},  // Candy
    {Color::RGB(0x2f8cff), Color::RGB(0x9fe0ff), Color::RGB(0x1b4fb3)},  // Ocean
    {Color::RGB(0xffe14d), Color::RGB(0xfff6b8), Color::RGB(0xd1a800)},  // Lemon
    {Color::RGB(0x2b2440), Color::RGB(0xffffff), Color::RGB(0xffffff)},  // Checker
    {Color::RGB(0x9b5cff), Color::RGB(0xd6bcff), Color::RGB(0x5f2fc4)},  // Grape
    {Color::RGB(0xffc23d), Color::RGB(0xff3d7f), Color::RGB(0xc22a5c)},  // Sunset
    {Color::RGB(0x3a2f7a), Color::RGB(0xffd34d), Color::RGB(0x8a7dff)},  // Orbit
    {Color::RGB(0x9eeaff), Color::RGB(0xf2fdff), Color::RGB(0x4de1ff)},  // Frost
    {Color::RGB(0xf4f4f4), Color::RGB(0x1e1a2b), Color::RGB(0x1e1a2b)},  // Zebra
    {Color::RGB(0xffe600), Color::RGB(0x2b2440), Color::RGB(0xfff27a)},  // Volt
    {Color::RGB(0xff4d1a), Color::RGB(0xffb300), Color::RGB(0xff7a1a)},  // Lava
    {Color::RGB(0x24307a), Color::RGB(0xffd34d), Color::RGB(0xffd34d)},  // Star
    {Color::RGB(0x3ccf58), Color::RGB(0x0f6b25), Color::RGB(0x0f6b25)},  // Melon
    {Color::RGB(0x6a3dff), Color::RGB(0x4de1ff), Color::RGB(0xb36bff)},  // Nebula
    {Color::RGB(0xffffff), Color::RGB(0xff3d4d), Color::RGB(0xff3d4d)},  // Target
    {Color::RGB(0xe8f6ff), Color::RGB(0x7fd3ff), Color::RGB(0x7fd3ff)},  // Comet
    {Color::RGB(0xe0203f), Color::RGB(0xff8aa0), Color::RGB(0xff4d6d)},  // Ruby
    {Color::RGB(0x3dffb0), Color::RGB(0xb36bff), Color::RGB(0x7dffd0)},  // Aurora
    {Color::RGB(0x120e1c), Color::RGB(0x2b2440), Color::RGB(0xffc83d)},  // Eclipse
    {Color::RGB(0xff3dd2), Color::RGB(0x5ef2ff), Color::RGB(0xff6be0)},  // Plasma
    {Color::RGB(0xffc83d), Color::RGB(0x9b5cff), Color::RGB(0xfff0b0)},  // Royal
};
// The soft light on every ball skin, and its shade.
inline constexpr Color SkinLight = Color(1, 1, 1, 0.55f);
inline constexpr Color SkinShade = Color::RGB(0x000000);

// Flags of the ranking rows: a small set of flag colours, close to the real ones.
namespace Flag {
inline constexpr Color Red = Color::RGB(0xd52b1e);
inline constexpr Color Crimson = Color::RGB(0xc8102e);
inline constexpr Color White = Color::RGB(0xffffff);
inline constexpr Color Blue = Color::RGB(0x0b3d91);
inline constexpr Color Navy = Color::RGB(0x0a2a66);
inline constexpr Color RoyalBlue = Color::RGB(0x0057b7);
inline constexpr Color NordicBlue = Color::RGB(0x006aa7);
inline constexpr Color Sky = Color::RGB(0x74acdf);
inline constexpr Color Green = Color::RGB(0x009246);
inline constexpr Color DarkGreen = Color::RGB(0x006847);
inline constexpr Color Yellow = Color::RGB(0xffce00);
inline constexpr Color Gold = Color::RGB(0xfcd116);
inline constexpr Color Orange = Color::RGB(0xff883e);
inline constexpr Color Saffron = Color::RGB(0xff9933);
inline constexpr Color Black = Color::RGB(0x1a1a1a);
inline constexpr Color Brown = Color::RGB(0x8c5a2b);
}  // namespace Flag

// Ranking medals for places 1, 2 and 3, and the ribbons they hang from.
inline constexpr Color MedalGold = Color::RGB(0xffc83d);
inline constexpr Color MedalSilver = Color::RGB(0xd5dbe6);
inline constexpr Color MedalBronze = Color::RGB(0xd9894a);
inline constexpr Color MedalRibbon = Color::RGB(0xff5d73);
inline constexpr Color MedalRibbonDark = Color::RGB(0x6a4bd6);

// Profile icons: the disc behind each icon's white symbol, by icon number.
inline constexpr int ProfileIconInkCount = 14;
inline constexpr Color ProfileIconInks[ProfileIconInkCount] = {
    Color::RGB(0x6a4bd6), Color::RGB(0xff5d73), Color::RGB(0xffa83d), Color::RGB(0x3ad1b7),
    Color::RGB(0x2f8cff), Color::RGB(0xe0407f), Color::RGB(0x8a4dff), Color::RGB(0x1fae78),
    Color::RGB(0x4de1ff), Color::RGB(0xd53c23), Color::RGB(0x9b5cff), Color::RGB(0x15845c),
    Color::RGB(0xc921ca), Color::RGB(0x24307a),
};
inline constexpr Color ProfileIconRim = Color(1, 1, 1, 0.35f);
inline constexpr Color ProfileIconMark = Color::RGB(0xffffff);

// The experience bar's empty track.
inline constexpr Color ExpTrack = Color::RGB(0x2a2142);
// Home and title: the light spot on a ball in the marks, and the avatar's backdrop.
inline constexpr Color Gloss = Color(1, 1, 1, 0.55f);
inline constexpr Color AvatarBack = Color::RGB(0x6a4bd6);
// The full-screen fade of the common layer: darker than the background, so that the
// first fade-in is seen as the screen brightening.
inline constexpr Color Fade = Color::RGB(0x0e0a18);

}  // namespace game::Palette
