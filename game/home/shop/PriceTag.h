#pragma once
// A price on show (a shop offer, a skin, a profile icon): the amount with the thousands
// separator, and whether the wallet holds it. Short of it the words turn the warning colour
// and the accent plate they stand on (if any) goes muted, so the player sees before the tap
// that the offer is out of reach. It follows the wallet while shown.
//
//   tag->text = price; tag->plate = pill; tag->Show({Currency::Gem, 15});
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "game/data/Wallet.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PriceTag : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> plate;  // optional
    engine::Color textColor;           // the look while the price is there
    engine::Color plateColor;

    // Takes the colours the text and the plate have now as their affordable look.
    void Bind(engine::Text* words, engine::Image* pill = nullptr);
    void Show(Price price);
    bool Affordable() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    Price price_;
    int subscription_ = 0;
};

}  // namespace game
