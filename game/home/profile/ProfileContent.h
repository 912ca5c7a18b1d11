#pragma once
namespace game {
// The profile page's and the ranking's sprites, templates and autoplay visits.
void RegisterProfileContent();
}  // namespace game
