/*
 * Colours a price by whether the wallet covers it: Bind records the normal colours, Show stores
 * the price, and Refresh picks the colours again on wallet changes while enabled.
 */
#include "game/home/shop/PriceTag.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/data/Utility.h"

namespace game {

void PriceTag::Bind(engine::Text* words, engine::Image* pill) {
    text = words;
    plate = pill;
    // Bind before the tag has turned to its warning look, or the warning colours are recorded as
    // the normal ones.
    if (words) textColor = words->color;
    if (pill) plateColor = pill->color;
}

void PriceTag::Show(Price price) {
    price_ = price;
    if (engine::Text* t = text.Get()) t->SetText(Utility::ChangeThousandsSeparator(price.amount));
    Refresh();
}

// Holding exactly the price is enough: 15 gems cover a cost of 15.
bool PriceTag::Affordable() const { return Wallet::Balance(price_.currency) >= price_.amount; }

void PriceTag::OnEnable() {
    engine::Ref<PriceTag> self = this;
    subscription_ = Wallet::Subscribe([self](const CurrencyChange&) {
        if (PriceTag* tag = self.Get()) tag->Refresh();
    });
    Refresh();  // the wallet may have changed while hidden
}

void PriceTag::OnDisable() {
    Wallet::Unsubscribe(subscription_);
    subscription_ = 0;
}

void PriceTag::Refresh() {
    const bool there = Affordable();
    if (engine::Text* t = text.Get()) t->color = there ? textColor : Palette::Danger;
    if (engine::Image* p = plate.Get()) p->color = there ? plateColor : Palette::PanelLight;
}

}  // namespace game
