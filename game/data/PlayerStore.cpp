/*
 * Resolves the store at each call, so a new app's store is picked up.
 */
#include "game/data/PlayerStore.h"

#include "engine/app/App.h"

namespace game {

engine::Store& PlayerStore() {
    if (engine::App* app = engine::App::Instance()) return app->store();
    static engine::Store closed;
    return closed;
}

}  // namespace game
