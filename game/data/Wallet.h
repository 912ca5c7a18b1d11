#pragma once
// The player's wallet: the one place that pays and grants. A purchase (a skin, an icon, or
// coins bought with gems) checks that the item is not owned yet, that the price is there,
// takes the price and grants the item in one decision of the store: all of it is saved, or
// none of it; another instance of the game on the same data folder can neither spend the
// same coins nor be charged for what this one already bought. The trace line follows the
// commit. Coin and gem counters subscribe to the changes instead of being refreshed by
// whoever wrote the figure.
//
//   switch (Wallet::Buy({Goods::Kind::Skin, 7}, {Currency::Coin, 300})) { ... }
//   Wallet::Grant(Currency::Gem, 1, Reveal::ByBurst);   // the reward icons will show it
#include <functional>
#include <string>

namespace game {

enum class Currency { Coin, Gem };

struct Price {
    Currency currency = Currency::Coin;
    int amount = 0;
};

// What a purchase grants: a ball skin or a profile icon by number, or an amount of coins.
struct Goods {
    enum class Kind { Skin, Icon, Coins };
    Kind kind = Kind::Skin;
    int value = 0;
};

// How a counter should show a change: at once, or when the reward icons reach it.
enum class Reveal { Now, ByBurst };

// One change of a currency, as counters hear it.
struct CurrencyChange {
    Currency currency = Currency::Coin;
    int before = 0;
    int after = 0;
    Reveal reveal = Reveal::Now;
};

class Wallet {
public:
    enum class BuyResult {
        Bought,   // paid and granted, on disk
        Owned,    // already owned (perhaps bought by another instance): nothing paid
        Short,    // the price is not there: nothing paid
        Refused,  // the store could not decide now (locked, read-only, full): nothing paid
    };
    static BuyResult Buy(const Goods& goods, const Price& price, Reveal coins = Reveal::Now);

    // Adds a reward (saturating) and returns the new total. The trace line says whether it
    // is on disk ("saved") or waiting in the store's queue ("queued").
    static int Grant(Currency currency, int amount, Reveal reveal);

    // What to tell the player when a purchase was refused.
    static std::string RefusedText();

    using Listener = std::function<void(const CurrencyChange&)>;
    // Listeners hear every change the wallet makes, after it is stored. Returns a handle
    // for Unsubscribe; a listener must unsubscribe before what it captures goes.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int handle);

    static int Balance(Currency currency);
    static const char* Name(Currency currency);  // "coin", "gem": the trace's words
};

}  // namespace game
