#pragma once
// The autoplay's visits to the profile page and to the ranking (--autoplay): registered
// with the home autoplay, which runs at most one visit per home stay before Play.
namespace game {

void RegisterProfileAutoPlay();

}  // namespace game
