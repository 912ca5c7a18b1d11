#pragma once
// What the profile page and the nickname editors ask of the home screen: the current
// scene controller, taken as the home controller. Outside the home scene the header calls
// do nothing.
namespace game {

class HomeLinks {
public:
    // The home header redrawn from the stored record (MyInfo::SetMyInfo).
    static void RedrawHeader();
    // The header and the profile page redrawn, and the home screen shown (SetMyInfoMyPage).
    static void RefreshHeaderAndPage();
    // Whether the player has picked the nickname (then the game-services name is not used).
    static bool NickNameChosen();
    // The player picked the nickname: the game-services name no longer replaces it.
    static void MarkNickNameChosen();
};

}  // namespace game
