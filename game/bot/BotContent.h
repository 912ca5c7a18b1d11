#pragma once
// The seeded bots (--autoplay): their visits to the home's screens, and where the game's
// set-up attaches them to the play and home scenes.
namespace game {

void RegisterBotContent();

}  // namespace game
