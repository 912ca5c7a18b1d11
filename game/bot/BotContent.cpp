/*
 * Gathers the shop and profile bots' registrations into one set-up call.
 */
#include "game/bot/BotContent.h"

#include "game/bot/ProfileAutoPlay.h"
#include "game/bot/ShopAutoPlay.h"

namespace game {

void RegisterBotContent() {
    RegisterShopAutoPlay();
    RegisterProfileAutoPlay();
}

}  // namespace game
