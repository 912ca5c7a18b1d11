/*
 * Edits one UTF-8 string and mirrors it into a Text, a placeholder and a caret image. Typed text
 * and Backspace act only while focused, and each change updates the label before listeners run, so
 * they see both in step. Focus, the UiInput selection and SDL text input go on and off together in
 * ActivateInputField and DeactivateInputField. The caret is placed again in each late update from
 * the text's current end.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
// Start of each UTF-8 character (continuation bytes are 10xxxxxx).
bool IsLead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += IsLead(c);
    return n;
}
}  // namespace

void InputField::OnCreate() {
    Selectable::OnCreate();
    if (Text* t = textComponent.Get()) t->SetRichText(false);  // typed '<' is just a character
    UpdateLabel();
}

// Cuts at the lead byte of the first character over the limit, so no character is split: with
// limit 3, "añbc" stops at byte 4 and gives "añb".
std::string InputField::Limited(const std::string& s) const {
    if (characterLimit <= 0 || CountChars(s) <= static_cast<size_t>(characterLimit)) return s;
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i)
        if (IsLead(s[i]) && n++ == static_cast<size_t>(characterLimit)) break;
    return s.substr(0, i);
}

void InputField::SetText(const std::string& s) {
    std::string v = Limited(s);
    // Ends the recursion when a listener calls SetText with the value it was just told about.
    if (v == text_) return;
    text_ = v;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& s) {
    text_ = Limited(s);
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        // Repeated from OnCreate because textComponent is public and may be set later.
        t->SetRichText(false);
        t->SetText(text_);
    }
    if (Graphic* p = placeholder.Get()) p->gameObject()->SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    blinkStart_ = Time::realNow();
    UiInput::Instance().Select(this);
    SDL_StartTextInput();
    onSelect.Invoke();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before Deselect: if that leads back into OnDeselect, the check above returns and
    // onEndEdit fires once.
    focused_ = false;
    UiInput::Instance().Deselect(this);
    SDL_StopTextInput();
    // Unfocused by now, so this hides the caret and drops the select-all mark at once.
    PlaceCaret();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::SelectAll() {
    if (focused_ && !text_.empty()) allSelected_ = true;
}

void InputField::OnText(const std::string& utf8) {
    if (!focused_) return;
    if (allSelected_) {
        allSelected_ = false;
        text_.clear();
    }
    // One change per character, as if typed one at a time.
    size_t i = 0;
    while (i < utf8.size()) {
        // Starting at i + 1 guarantees progress even on a stray continuation byte.
        size_t j = i + 1;
        while (j < utf8.size() && !IsLead(utf8[j])) ++j;
        std::string ch = utf8.substr(i, j - i);
        i = j;
        if (ch == "\n" || ch == "\r") continue;
        // Counted afresh for each character, since a listener may have rewritten the text.
        if (characterLimit > 0 && CountChars(text_) >= static_cast<size_t>(characterLimit)) break;
        text_ += ch;
        blinkStart_ = Time::realNow();
        UpdateLabel();
        onValueChanged.Invoke(text_);
        if (!focused_) break;  // a listener ended the edit
    }
}

void InputField::OnBackspace() {
    if (!focused_ || text_.empty()) return;
    if (allSelected_) {
        allSelected_ = false;
        text_.clear();
        blinkStart_ = Time::realNow();
        UpdateLabel();
        onValueChanged.Invoke(text_);
        return;
    }
    // Steps back to the lead byte so a whole character goes: in "aé" (3 bytes) i moves from 2 to 1
    // and "a" is left.
    size_t i = text_.size() - 1;
    while (i > 0 && !IsLead(text_[i])) --i;
    text_.erase(i);
    blinkStart_ = Time::realNow();
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnSubmit() {
    if (!focused_) return;
    // A listener may end the edit itself; the call below then does nothing.
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    // At rate 1 the caret shows for the first half of each second, and edits restart that phase. A
    // rate of 0 or less gives a period so long that it stays lit.
    double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 1e9;
    return std::fmod(Time::realNow() - blinkStart_, period) < period * 0.5;
}

void InputField::OnLateUpdate() { PlaceCaret(); }

void InputField::PlaceCaret() {
    Text* t = textComponent.Get();
    if (!t) return;
    Image* c = caret_.Get();
    if (!c) {
        if (!focused_) return;
        UiRect* r = UiRect::Create("Caret", t->transform());
        c = r->gameObject()->Add<Image>();
        c->raycastTarget = false;
        caret_ = c;
    }
    if (!focused_) allSelected_ = false;
    c->color = allSelected_ ? caretColor.WithAlpha(0.3f) : caretColor;
    c->gameObject()->SetActive(allSelected_ || caretVisible());
    if (!focused_) return;
    UiRect* r = c->rect();
    UiRect* tr = t->rect();
    if (!r || !tr) return;
    if (allSelected_) {  // the whole text box, tinted
        r->Stretch();
        r->Refresh();
        return;
    }
    UiBounds end = t->EndCaret();
    Vec2 mid = tr->rect().center();
    // Anchored to the text box's centre, so the end position is taken relative to it. The pivot is
    // the caret's bottom middle; half the width is added to put its left edge at end.x.
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->pivot = {0.5f, 0};
    r->sizeDelta = {caretWidth, end.h};
    r->Refresh();
    r->SetAnchoredPosition({end.x - mid.x + caretWidth * 0.5f, end.y - mid.y});
}

}  // namespace engine
