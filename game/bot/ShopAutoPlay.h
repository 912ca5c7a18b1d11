#pragma once
// The autoplay bot's visit to the shop and the ball skins (added to HomeAutoPlay's
// visits): it takes both free rewards when an advert is ready, buys the cheapest coin
// offer it can pay, unlocks an advert skin by watching adverts, buys the cheapest skin it
// can pay and equips the newest skin it owns, all through the panels' buttons.
namespace game {

void RegisterShopAutoPlay();

}  // namespace game
