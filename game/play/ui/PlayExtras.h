#pragma once
// Registers the combo and bonus effects, the rocket, the continue and pause popups
// (their sprites and templates). Idempotent.
//
// Templates:
//   "Play/ComboEffect"     world object, pooled per brick break (CtrPool::pComboEffect)
//   "Play/ComboEffectText" UI, a full-screen child of the HUD canvas
//   "Play/ButtonRocket"    UI, a full-screen child of the HUD canvas; holds the target
//                          overlay (RocketArea) and its close button
//   "Play/Roket"           world object, the pooled rocket (CtrPool::pRoket)
//   "Play/PopupContinue"   UI, a full-screen child of the HUD canvas, starts inactive
//   "Play/PopupPause"      UI, a full-screen child of the HUD canvas, starts inactive
// Put them under the HUD canvas in this order (later ones are drawn and hit on top):
// ComboEffectText, ButtonRocket, PopupContinue, PopupPause.
namespace game {

void RegisterPlayExtrasContent();

// Each builder file registers its own part.
void RegisterComboTemplates();
void RegisterRocketTemplates();
void RegisterFastForwardTemplate();
void RegisterPopupTemplates();

}  // namespace game
