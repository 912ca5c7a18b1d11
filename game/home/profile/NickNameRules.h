#pragma once
// What both nickname editors share: the letters-and-digits filter, the length rules and
// what OK does with the text.
#include <cstdint>
#include <string>

namespace engine {
class InputField;
class UiRect;
}  // namespace engine

namespace game {

class NickNameRules {
public:
    static constexpr int kMinLength = 3;   // shorter names are refused
    static constexpr int kMaxLength = 12;  // the field takes no more
    static inline const std::string kTooShort = "<color=#404252>Nickname length is short</color>";
    static inline const std::string kSuccess = "Success!!";

    // `text` with every character that is not an ASCII letter or digit removed, in order.
    static std::string Filter(const std::string& text);
    // Rewrites the field's text to its filtered form (only when that changes it).
    static void FilterField(engine::InputField* field);
    // OK pressed: a name of kMinLength or more is stored (and marked as chosen) with the
    // success toast; a shorter one gets the short-name toast. True when stored.
    static bool Submit(const std::string& text);
    // Typing starts (up) or ends: the editor's body rises clear of a keyboard on the
    // screen and comes back. Without one nothing moves, so OK stays under the pointer.
    static void LiftForKeyboard(engine::UiRect* body, bool up);
};

}  // namespace game
