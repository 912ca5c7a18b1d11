/*
 * Changes coin and gem balances and tells the subscribed listeners about each change. Buy checks
 * and pays inside one store decision, Grant adds directly, and both then pass the amounts before
 * and after to Tell. The amounts live in GameData; the state here is just the listeners and their
 * handle counter. Listeners hear of a purchase only after its decision has been kept, so none
 * shows a price that was not taken.
 */
#include "game/data/Wallet.h"

#include <map>
#include <vector>

#include "engine/core/Trace.h"
#include "game/data/GameData.h"
#include "game/data/StoredValue.h"

namespace game {
namespace {

std::map<int, Wallet::Listener>& Listeners() {
    static std::map<int, Wallet::Listener> listeners;  // one entry per live counter
    return listeners;
}

void Tell(const CurrencyChange& change) {
    // A grant to a balance already at its top changes nothing, so nobody is told.
    if (change.before == change.after) return;
    // A copy: a listener may unsubscribe while it is told.
    std::vector<Wallet::Listener> now;
    for (auto& [handle, listener] : Listeners()) now.push_back(listener);
    for (auto& listener : now) listener(change);
}

int Add(Currency c, int delta) { return c == Currency::Coin ? GameData::AddCoin(delta) : GameData::AddGem(delta); }

bool Owned(const Goods& g) {
    switch (g.kind) {
        case Goods::Kind::Skin: return GameData::BallUnlock(g.value);
        case Goods::Kind::Icon: return GameData::IconUnlock(g.value);
        // Coins are never owned, so they can be bought again and again.
        case Goods::Kind::Coins: return false;
    }
    return false;
}

void Give(const Goods& g) {
    switch (g.kind) {
        case Goods::Kind::Skin: GameData::SetBallUnlock(g.value); break;
        case Goods::Kind::Icon: GameData::SetIconUnlock(g.value); break;
        case Goods::Kind::Coins: GameData::AddCoin(g.value); break;
    }
}

std::string WhatOf(const Goods& g) {
    switch (g.kind) {
        case Goods::Kind::Skin: return "skin " + std::to_string(g.value);
        case Goods::Kind::Icon: return "icon " + std::to_string(g.value);
        case Goods::Kind::Coins: return "coins " + std::to_string(g.value);
    }
    return "";
}

}  // namespace

const char* Wallet::Name(Currency c) { return c == Currency::Coin ? "coin" : "gem"; }

int Wallet::Balance(Currency c) { return c == Currency::Coin ? GameData::Coin() : GameData::Gem(); }

Wallet::BuyResult Wallet::Buy(const Goods& goods, const Price& price, Reveal coins) {
    // A negative price would be added to the balance by the negation below.
    if (price.amount < 0) return BuyResult::Short;
    BuyResult result = BuyResult::Refused;
    int paidBefore = 0, paidAfter = 0, coinsBefore = 0, coinsAfter = 0;
    // Ownership, balance, price and item in one decision: both land or neither does.
    const bool decided = StoredValue::Decide([&] {
        if (Owned(goods)) {
            result = BuyResult::Owned;
            return;
        }
        paidBefore = Balance(price.currency);
        if (paidBefore < price.amount) {
            result = BuyResult::Short;
            return;
        }
        // Read before the price is taken and again after the goods are given. With 80 gems and
        // 1000 coins, buying 200 coins for 50 gems gives 80 to 30 and 1000 to 1200.
        coinsBefore = GameData::Coin();
        paidAfter = Add(price.currency, -price.amount);
        Give(goods);
        coinsAfter = GameData::Coin();
        result = BuyResult::Bought;
    });
    // Comes before the look at result: the body may have set Bought although the store did not
    // keep its writes.
    if (!decided) return BuyResult::Refused;
    if (result != BuyResult::Bought) return result;
    engine::Trace::Event("buy", {{"what", WhatOf(goods)}, {"cost", price.amount}, {"currency", Name(price.currency)}});
    Tell({price.currency, paidBefore, paidAfter, Reveal::Now});
    if (goods.kind == Goods::Kind::Coins) {
        // Paid in gems: the coin counter hears its own change (in coins paid for coins the
        // price is in the same figure already).
        if (price.currency == Currency::Coin) coinsBefore = paidBefore;
        engine::Trace::Event("grant", {{"kind", "coin"}, {"value", goods.value}, {"save", "saved"}});
        Tell({Currency::Coin, coinsBefore, coinsAfter, coins});
    }
    return BuyResult::Bought;
}

int Wallet::Grant(Currency c, int amount, Reveal reveal) {
    const int before = Balance(c);
    const int after = Add(c, amount);
    // Whether the store has everything on disk affects only this trace; listeners are told either
    // way.
    engine::Trace::Event("grant", {{"kind", Name(c)}, {"value", amount}, {"save", StoredValue::AllSaved() ? "saved" : "queued"}});
    Tell({c, before, after, reveal});
    return after;
}

std::string Wallet::RefusedText() {
    const std::string why = StoredValue::SaveProblem();
    return "Not bought: " + (why.empty() ? std::string("the save file is busy, try again") : why) + ".";
}

int Wallet::Subscribe(Listener listener) {
    static int next = 0;
    // Handles start at 1 and are not reused, so 0 never names a listener and an old handle cannot
    // remove a newer one.
    Listeners()[++next] = std::move(listener);
    return next;
}

void Wallet::Unsubscribe(int handle) { Listeners().erase(handle); }

}  // namespace game
