/*
 * Pays a finished run and then plays the show that presents it. OnCreate stores everything at once
 * through CommitRun, so the coroutine started by OnStart only animates from the old figures to the
 * new ones, and leaving early loses nothing. When the screen reopens after a watched replay,
 * ShowAgain fills it in directly, without paying or animating. The shown level, experience and
 * best score are display state, separate from the stored values. While isShow is set, the back key
 * and the watch buttons do nothing.
 */
#include "game/result/CtrResult.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/LayerStack.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/StoredValue.h"
#include "game/data/Utility.h"
#include "game/scenes/CoinGem.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"
#include "game/replay/LastReplay.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/ReplayWatch.h"
#include "game/services/ADManager.h"
#include "game/services/PlayGamesController.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->SetText(s);
}

void SetScale(const engine::Ref<engine::GameObject>& go, float s) {
    if (engine::GameObject* g = go.Get()) g->transform()->SetLocalScale(s);
}

void PlayEffect(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

// The shortest text that reads back as the same float, as the log has always shown it.
// (Never parsed back: a value near the float range's edge must not throw.)
std::string FloatText(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

}  // namespace

// Turn 10, score 1000, one lucky bonus and no all-clear give 40 + 40 + 9 = 89.
float CtrResult::ExpReward(int turn, int score, int lucky, int allClear) {
    float e = 4.f * static_cast<float>(turn);
    e += 0.04f * static_cast<float>(score);
    e += 9.f * static_cast<float>(lucky);
    e += 9.f * static_cast<float>(allClear);
    return e;
}

// The fraction is dropped once, from the sum: score 700 on turn 3 gives 1.4 + 3 = 4.4, so 4 coins.
int CtrResult::CoinReward(int turn, int score, int lucky, int allClear) {
    float c = 0.002f * static_cast<float>(score);
    c += static_cast<float>(turn);
    c += 5.f * static_cast<float>(lucky);
    c += 5.f * static_cast<float>(allClear);
    return static_cast<int>(c);  // toward zero
}

// Takes experience as far as the end of one level. If a level needs 100, then 80 plus 50 returns a
// level-up with remainder 30, and 80 plus 20 a level-up with remainder 0. At the top level there
// is no level-up, and the result is capped at that level's maximum. CommitRun and GetExp both use
// it, so the bar ends where the stored figures do.
CtrResult::ExpStep CtrResult::StepExp(int level, float exp, float add) {
    const float e = exp + add;
    const float max = GameData::MaxExpOfLevel(level);
    if (e >= max && level < GameData::kMaxPlayerLevel) return {true, e - max, 0};
    return {false, 0, std::min(e, max)};
}

CtrResult::Outcome CtrResult::CommitRun(int score, int turn, int breaks, int lucky, int allClear) {
    Outcome o;
    // Everything in one transaction: a crash or a full disk leaves the run counted with all
    // its rewards, or not at all; another instance's changes are read, never overwritten.
    const bool saved = StoredValue::Transaction([&] {
        if (PlayManager* pm = PlayManager::Instance()) GameData::SaveData(pm->counts());
        // Read before the setters below overwrite it: the show needs the earlier best to tell
        // whether this run beat it.
        o.oldBest = GameData::BestScore();
        o.oldLevel = o.newLevel = GameData::PlayerLevel();
        o.oldExp = o.newExp = GameData::PlayerExp();
        // The run as the saved run (Score and Turn share their keys with Save_Score and
        // Save_Turn), which the replay and the start panel resume from.
        GameData::SetScore(score);
        GameData::SetTurn(turn);
        // Strictly greater: a run that equals the best keeps the turn stored with the earlier one.
        if (score > o.oldBest) {
            GameData::SetBestScore(score);
            GameData::SetBestTurn(turn);
        }
        // Leaves only the lambda. The counts, score, turn and a new best set above still stand,
        // and earned stays false with both gains at 0.
        if (breaks < 1) return;  // a run that broke no brick earns nothing
        o.earned = true;
        o.expGain = ExpReward(turn, score, lucky, allClear);
        o.coinGain = CoinReward(turn, score, lucky, allClear);
        // The same segments the show plays, one level-up at a time.
        float add = o.expGain;
        // Each pass either raises the level by one or ends the loop, and at the top level StepExp
        // no longer reports a level-up. If two levels need 100 and 120, then 80 plus 150 passes
        // the first with 130 left and the second with 10 left, and ends two levels up with 10.
        for (;;) {
            const ExpStep step = StepExp(o.newLevel, o.newExp, add);
            if (!step.levelUp) {
                o.newExp = step.exp;
                break;
            }
            ++o.newLevel;
            o.newExp = 0;
            // The level was filled exactly, so nothing is left to carry and the new level starts
            // at 0.
            if (step.remainder == 0) break;
            add = step.remainder;
        }
        GameData::SetPlayerLevel(o.newLevel);
        GameData::SetPlayerExp(o.newExp);
        GameData::AddCoin(o.coinGain);
    });
    // Said once stored or queued (and which): a run that stops before the result event still
    // accounts for it, and a queued payment is not mistaken for a saved one.
    if (o.earned) engine::Trace::Event("resultPay", {{"coin", o.coinGain}, {"save", saved ? "saved" : "queued"}});
    return o;
}

void CtrResult::OnCreate() {
    PlayManager* pm = PlayManager::Instance();
    ReplayWatch* w = watch.Get();
    // TakeReturn can be asked only once per watch, so the answer is kept for OnStart.
    revisit_ = w && w->TakeReturn() == ReplayWatch::Screen::Result;
    OfferWatch();
    // Returning here skips CommitRun; otherwise every watched replay would count and pay the same
    // run again.
    if (revisit_) {
        ShowAgain();
        return;
    }
    // Raised before CommitRun, which saves the manager's counts.
    if (pm) pm->countPlay += 1;

    // Everything that the show later scales up starts at size 0.
    SetScale(objRibon, 0);
    SetScale(buttonHome, 0);
    SetScale(buttonPlay, 0);
    SetScale(buttonReplay, 0);
    SetScale(buttonWatchLast, 0);
    SetScale(buttonWatchBest, 0);
    SetScale(coinObject, 0);
    if (engine::Text* t = levelupText.Get()) t->SetAlpha(0);

    score = pm ? pm->score : 0;
    turn = pm ? pm->turn : 0;
    if (pm) {
        // Lucky bonuses come before all-clears in this call, the reverse of the order in
        // ReplayWatch's saved figures. All are plain ints, so a swap would compile.
        outcome_ = CommitRun(score, turn, pm->countBreakeBrick, pm->countLuckyBonus, pm->countAllClear);
        // Kept on the manager, which outlives this scene: after a watch, the stored best may
        // already be this run's own score, and ShowAgain still has to decide about the ribbon.
        pm->bestBefore = outcome_.oldBest;
        PlayGamesController::ReportRun(turn, score);
    }
    else
        outcome_ = Outcome{GameData::BestScore(), GameData::PlayerLevel(), GameData::PlayerLevel(),
                           GameData::PlayerExp(), GameData::PlayerExp()};
    // The show starts from the figures before the run and reaches the stored ones step by step in
    // GetExp and LevelUp.
    shownLevel_ = outcome_.oldLevel;
    shownExp_ = outcome_.oldExp;

    if (engine::Slider* s = slideExpBar.Get()) s->SetValue(shownExp_ / GameData::MaxExpOfLevel(shownLevel_));
    SetText(textLv, std::to_string(shownLevel_));

    // From here on this member is the number on display. The count-up in the show moves it, and
    // nothing writes it back to the store.
    bestScore = outcome_.oldBest;
    SetText(textTurn, "Turn " + std::to_string(turn));
    SetText(textBestScore, Utility::ChangeThousandsSeparator(bestScore));
}

void CtrResult::OnStart() {
    if (PlayManager* pm = PlayManager::Instance())
        if (CommonUI* ui = pm->commonUI.Get())
            if (CoinGem* bar = ui->_CoinGem.Get()) bar->Hide();
    // ShowAgain has already put the screen in its final state, so neither the sound nor the show
    // runs again.
    if (revisit_) return;
    PlayEffect(SoundList::sound_gameover_sfx_default);
    gameObject()->SetActive(true);
    StartRoutine(ShowResultCo());
}

// Runs across frames and suspends at each co_await. The order is score, new best, advert draw,
// experience and coins, then the buttons. The experience part is waited for through
// isExpAnimation, which GetExp raises and its last segment clears.
engine::Routine CtrResult::ShowResultCo() {
    isShow = true;
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->PlayEffectLoop(SoundList::sound_result_sfx_score, 1);

    // The text doesn't change during this half second; the wait lets the score sound loop play.
    float countdown = 0.5f;
    while (countdown > 0) {
        SetText(textScore, Utility::ChangeThousandsSeparator(score));
        countdown -= engine::Time::delta();
        co_await engine::NextFrame();
    }
    SetText(textScore, Utility::ChangeThousandsSeparator(score));

    // Compares with the best from before the run. Reading the stored best here would never show a
    // record, as CommitRun has already replaced it.
    if (score > bestScore) {
        if (sm) sm->PlayEffectLoop(SoundList::sound_result_sfx_score, 1);
        if (PlayManager* pm = PlayManager::Instance()) pm->CameraSoundLoop();
        if (engine::GameObject* ribbon = objRibon.Get()) {
            ribbon->SetActive(true);
            PlayEffect(SoundList::sound_gameover_sfx_newhighscore);
            engine::tween::Scale(ribbon->transform(), 1.f, 0.35f).SetEase(engine::Ease::OutBack);
        }
        co_await engine::Seconds(0.2f);

        // The tween's callback holds a Ref, not a raw pointer, so a call after the screen is gone
        // finds nothing and does nothing.
        engine::Ref<CtrResult> self = this;
        engine::tween::Count(bestScore, score, 0.5f, [self](int v) {
            if (CtrResult* r = self.Get()) r->bestScore = v;
        })
            .SetEase(engine::Ease::Linear)
            .Target(this);
        // Runs as long as the tween above, which only moves bestScore; this loop puts the number
        // on screen. The two timers needn't end on the same frame, so the exact score is written
        // once more afterwards.
        float count = 0.5f;
        while (count > 0) {
            SetText(textBestScore, Utility::ChangeThousandsSeparator(bestScore));
            count -= engine::Time::delta();
            co_await engine::NextFrame();
        }
        SetText(textBestScore, Utility::ChangeThousandsSeparator(score));  // stored at the start
    }

    // Ends the loop whether it was started at the top or again for a new best.
    if (sm) sm->StopEffectLoop();
    SetADs();

    const float expGain = outcome_.expGain;
    const int coinGain = outcome_.coinGain;
    if (outcome_.earned) {
        // Raises isExpAnimation before it returns, so the wait below can't slip past before the
        // bar has started. Without a slider the whole chain finishes inside this call.
        GetExp(expGain);
        GetCoin(coinGain);
    }

    while (isExpAnimation) co_await engine::NextFrame();

    co_await engine::Seconds(0.2f);
    if (engine::GameObject* b = buttonHome.Get())
        engine::tween::Scale(b->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
    co_await engine::Seconds(0.1f);
    if (engine::GameObject* b = buttonPlay.Get())
        engine::tween::Scale(b->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
    for (const auto& ref : {buttonReplay, buttonWatchLast, buttonWatchBest})
        if (engine::GameObject* b = ref.Get())
            engine::tween::Scale(b->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
    // From here the back key and the watch buttons are answered.
    isShow = false;

    if (engine::Trace::Enabled())
        engine::Trace::Event("result", {{"score", score},
                                        {"turn", turn},
                                        {"best", GameData::BestScore()},
                                        {"exp", GameData::PlayerExp()},
                                        {"expGain", expGain},
                                        {"coins", GameData::Coin()},
                                        {"coinGain", coinGain},
                                        {"level", GameData::PlayerLevel()}});
}

// The show's part of the experience: the bar and the level label move; the figures were
// stored when the screen was created.
void CtrResult::GetExp(float addexp) {
    engine::Log::Info("addexp : " + FloatText(addexp));
    // Drops a call made while a segment is still running. The follow-up call for the remainder
    // gets through because the callback clears sliderAnim first.
    if (sliderAnim) return;
    sliderAnim = true;
    isExpAnimation = true;

    // Works on the shown level and experience, not the stored ones, which already hold the final
    // values.
    const ExpStep step = StepExp(shownLevel_, shownExp_, addexp);
    engine::Ref<CtrResult> self = this;
    engine::Slider* bar = slideExpBar.Get();

    if (step.levelUp) {
        const float r = step.remainder;
        // Runs when the bar is full: it moves the level on, then starts the next segment with the
        // remainder. isExpAnimation stays true between segments, so the coroutine waits for the
        // whole chain and not just the first level.
        auto done = [self, r] {
            CtrResult* c = self.Get();
            if (!c) return;
            c->sliderAnim = false;
            c->LevelUp();
            if (r != 0) c->GetExp(r);
            else c->isExpAnimation = false;
        };
        // The bar fills to the end first; LevelUp then sets it back to 0 for the next segment.
        if (bar) engine::tween::SliderValue(bar, 1.f, 0.5f).SetEase(engine::Ease::Linear).OnComplete(done);
        else done();
    } else {
        auto done = [self] {
            if (CtrResult* c = self.Get()) {
                c->sliderAnim = false;
                c->isExpAnimation = false;
            }
        };
        // Set at once, while the bar is still moving; only the slider lags behind.
        shownExp_ = step.exp;
        const float to = shownExp_ / GameData::MaxExpOfLevel(shownLevel_);
        if (bar) engine::tween::SliderValue(bar, to, 0.5f).SetEase(engine::Ease::Linear).OnComplete(done);
        else done();
    }
}

void CtrResult::LevelUp() {
    PlayEffect(SoundList::sound_result_sfx_levelup);
    // Only the first level-up of a show starts the blinking. The fade loops without end, so a
    // second one on the same text would compete with it.
    if (engine::Text* t = levelupText.Get(); t && !t->gameObject()->activeSelf()) {
        t->gameObject()->SetActive(true);
        engine::tween::Fade(t, 1.f, 0.25f).SetEase(engine::Ease::Linear).Loops(-1, engine::LoopType::Yoyo);
    }
    // Capped like the stored level, so the label can't pass the highest one.
    shownLevel_ = std::min(shownLevel_ + 1, GameData::kMaxPlayerLevel);
    shownExp_ = 0;
    if (engine::Slider* s = slideExpBar.Get()) s->SetValue(0);
    SetText(textLv, std::to_string(shownLevel_));
}

// Displays the amount only; CommitRun has already added the coins.
void CtrResult::GetCoin(int value) {
    SetText(textCoin, Utility::ChangeThousandsSeparator(value));
    if (engine::GameObject* c = coinObject.Get())
        engine::tween::Scale(c->transform(), 1.f, 0.2f).SetEase(engine::Ease::OutBack);
}

void CtrResult::SetADs() {
    // A draw of 24 or less shows an advert, 25 or more doesn't. The flag is stored even when there
    // is no ad manager to show one.
    if (engine::Random::Range(0, 100) <= 24) {
        GameData::SetRandomADs(true);
        if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitialAd();
    }
}

void CtrResult::Click_Home() {
    PlayManager* pm = PlayManager::Instance();
    // A held back key asks every frame; only a switch that can happen locks and sounds.
    if (!pm || !pm->CanLoadScene(Data::scene_home)) return;
    pm->SetIsTouch(false);
    PlayEffect(SoundList::sound_common_btn_in);
    pm->LoadScene(Data::scene_home, false);
}

void CtrResult::Click_Play() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm || !pm->CanLoadScene(Data::scene_play)) return;
    pm->SetIsTouch(false);
    PlayEffect(SoundList::sound_common_btn_in);
    pm->LoadScene(Data::scene_play, false);
}

void CtrResult::ClickReplay() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    pm->SetIsTouch(false);
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    engine::Ref<CtrResult> self = this;
    // Only a video watched to the end restarts the run. Touch is turned back on for every result,
    // and through the manager, so it happens even if this screen is gone by then.
    ads->ShowRewardedVideo([self](engine::ShowResult result) {
        CtrResult* c = self.Get();
        if (result == engine::ShowResult::Finished && c) c->RePlay();
        if (PlayManager* p = PlayManager::Instance()) p->SetIsTouch(true);
    });
}

void CtrResult::RePlay() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    // Set before the scene loads so that the play scene starts from the saved run, whose score and
    // turn CommitRun stored.
    pm->isSaveGameStart = true;
    pm->LoadScene(Data::scene_play, false);
}

// The run's replay and the best one, each offered only when its file would play.
void CtrResult::OfferWatch() {
    // Both paths are kept for Click_Watch, so a button plays the file that was checked for it.
    lastReplay_ = LastReplay::Path();
    engine::App* app = engine::App::Instance();
    // Without an app the path is empty, which Playable refuses, so the button is disabled.
    bestReplay_ = app ? ReplayFiles::Best(app->dataDir()) : std::string();
    ReplayWatch::Offer(buttonWatchLast.Get(), watch.Get(), lastReplay_);
    ReplayWatch::Offer(buttonWatchBest.Get(), watch.Get(), bestReplay_);
}

// After a watched replay: the same screen at the end of its show, with the figures that
// the run stored when it was first shown.
void CtrResult::ShowAgain() {
    PlayManager* pm = PlayManager::Instance();
    // These are this run's figures and not the replay's, because ReplayWatch::Leave puts them back
    // before it loads this scene.
    score = pm ? pm->score : 0;
    turn = pm ? pm->turn : 0;
    const int breaks = pm ? pm->countBreakeBrick : 0;
    const int lucky = pm ? pm->countLuckyBonus : 0;
    const int allClear = pm ? pm->countAllClear : 0;
    // Old and new are the same here, as there is nothing left to animate. Only the best score
    // comes from before the run.
    outcome_ = Outcome{pm ? pm->bestBefore : GameData::BestScore(), GameData::PlayerLevel(), GameData::PlayerLevel(),
                       GameData::PlayerExp(), GameData::PlayerExp()};
    // The same condition as in CommitRun. The gains are worked out again from the same figures for
    // display and are not paid.
    outcome_.earned = breaks >= 1;
    if (outcome_.earned) {
        outcome_.expGain = ExpReward(turn, score, lucky, allClear);
        outcome_.coinGain = CoinReward(turn, score, lucky, allClear);
    }
    shownLevel_ = outcome_.newLevel;
    shownExp_ = outcome_.newExp;
    bestScore = GameData::BestScore();
    SetText(textScore, Utility::ChangeThousandsSeparator(score));
    SetText(textTurn, "Turn " + std::to_string(turn));
    SetText(textBestScore, Utility::ChangeThousandsSeparator(bestScore));
    SetText(textLv, std::to_string(shownLevel_));
    if (engine::Slider* s = slideExpBar.Get()) s->SetValue(shownExp_ / GameData::MaxExpOfLevel(shownLevel_));
    // The level-up label isn't shown again, even if the run did raise the level.
    if (engine::Text* t = levelupText.Get()) t->gameObject()->SetActive(false);
    // With an earlier best of 500, a score of 800 shows the ribbon and a score of 500 doesn't.
    if (engine::GameObject* ribbon = objRibon.Get()) ribbon->SetActive(score > outcome_.oldBest);
    SetScale(objRibon, 1);
    SetScale(coinObject, outcome_.earned ? 1.f : 0.f);
    SetText(textCoin, Utility::ChangeThousandsSeparator(outcome_.coinGain));
    // OnCreate returned before setting any scale to 0, but the sizes are set here so that they
    // don't depend on the scene's own values.
    for (const auto& ref : {buttonHome, buttonPlay, buttonReplay, buttonWatchLast, buttonWatchBest}) SetScale(ref, 1);
    isShow = false;
}

void CtrResult::Click_Watch(bool best) {
    ReplayWatch* w = watch.Get();
    // The file may have changed or gone since it was offered, so after a failed start both offers
    // are checked again and a dead button is disabled.
    if (w && !isShow && !w->WatchOrToast(best ? bestReplay_ : lastReplay_, ReplayWatch::Screen::Result)) OfferWatch();
}

void CtrResult::OnUpdate() {
    // Held, or tapped within one frame (down and up together still counts as held once).
    // Only while nothing is over the screen (an advert owns the key while it shows).
    engine::LayerStack& layers = engine::LayerStack::Instance();
    const bool back = layers.BackForScene() || (layers.Empty() && engine::Input::GetKey(engine::Key::Back));
    // Runs on every frame the key is held; Click_Home ignores the repeats while no scene switch is
    // possible.
    if (back && !isShow) Click_Home();
}

}  // namespace game
