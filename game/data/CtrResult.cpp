/*
 * Plays the result screen as one coroutine. OnCreate takes the run's figures from PlayManager and
 * hides what will grow in later; OnStart then starts ShowResultCo, which counts up a new best,
 * pays experience and coins, and brings in the buttons. GetExp works through tween callbacks, one
 * segment per level gained, and the coroutine waits on isExpAnimation until the last segment ends.
 * isShow keeps the back key quiet until then.
 */
#include "game/data/CtrResult.h"

#include <cmath>
#include <sstream>

#include "engine/app/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"
#include "game/home/CoinGem.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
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
std::string FloatText(float v) {
    std::ostringstream o;
    o.precision(9);
    o << v;
    std::string s = o.str();
    // Tries 1 to 9 significant digits and keeps the first text that parses back to the same float:
    // 12.5 fails as "1e+01" and "12", then passes as "12.5". Nine digits identify a float, so only
    // NaN, which never equals itself, falls through the loop.
    for (int p = 1; p <= 9; ++p) {
        std::ostringstream q;
        q.precision(p);
        q << v;
        if (std::stof(q.str()) == v) return q.str();
    }
    return s;
}

}  // namespace

// For 10 turns, 1300 points, 2 lucky bonuses and 1 all clear: 40 + 52 + 18 + 9 = 119.
float CtrResult::ExpReward(int turn, int score, int lucky, int allClear) {
    float e = 4.f * static_cast<float>(turn);
    e += 0.04f * static_cast<float>(score);
    e += 9.f * static_cast<float>(lucky);
    e += 9.f * static_cast<float>(allClear);
    return e;
}

// The same run gives 2.6 + 10 + 10 + 5 = 27.6, paid as 27. The fraction is dropped once, from the
// sum, not from each term.
int CtrResult::CoinReward(int turn, int score, int lucky, int allClear) {
    float c = 0.002f * static_cast<float>(score);
    c += static_cast<float>(turn);
    c += 5.f * static_cast<float>(lucky);
    c += 5.f * static_cast<float>(allClear);
    return static_cast<int>(c);  // toward zero
}

void CtrResult::OnCreate() {
    PlayManager* pm = PlayManager::Instance();
    if (pm) {
        pm->countPlay += 1;
        GameData::SaveData();
    }

    // Zero scale is where the tweens in ShowResultCo and GetCoin start from when they grow these
    // pieces to 1.
    SetScale(objRibon, 0);
    SetScale(buttonHome, 0);
    SetScale(buttonPlay, 0);
    SetScale(buttonReplay, 0);
    SetScale(coinObject, 0);
    if (engine::Text* t = levelupText.Get()) t->SetAlpha(0);

    // The need is 1 at level 1 and grows from there, so this never divides by zero.
    if (engine::Slider* s = slideExpBar.Get()) s->SetValue(GameData::PlayerExp() / GameData::PlayerMaxExp());
    SetText(textLv, std::to_string(GameData::PlayerLevel()));

    // Read before the show stores a new best, because ShowResultCo compares the run with the old
    // one.
    bestScore = GameData::BestScore();
    score = pm ? pm->score : 0;
    // SetScore and SetTurn write the same stored entries as SetSave_Score and SetSave_Turn, so
    // this run's figures replace the saved ones; without a PlayManager both become 0.
    GameData::SetScore(score);
    turn = pm ? pm->turn : 0;
    GameData::SetTurn(turn);

    SetText(textTurn, "Turn " + std::to_string(turn));
    SetText(textBestScore, Utility::ChangeThousandsSeparator(bestScore));
}

void CtrResult::OnStart() {
    if (PlayManager* pm = PlayManager::Instance())
        if (CommonUI* ui = pm->commonUI.Get())
            if (CoinGem* bar = ui->_CoinGem.Get()) bar->Hide();
    PlayEffect(SoundList::sound_gameover_sfx_default);
    gameObject()->SetActive(true);
    StartRoutine(ShowResultCo());
}

engine::Routine CtrResult::ShowResultCo() {
    isShow = true;
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->PlayEffectLoop(SoundList::sound_result_sfx_score, 1);

    // The score stands at its final value from the first frame; the loop only holds it for half a
    // second while the sound plays.
    float countdown = 0.5f;
    while (countdown > 0) {
        SetText(textScore, Utility::ChangeThousandsSeparator(score));
        countdown -= engine::Time::delta();
        co_await engine::NextFrame();
    }
    SetText(textScore, Utility::ChangeThousandsSeparator(score));

    // An equal score is not a new best: no ribbon, and nothing is stored.
    if (score > bestScore) {
        if (sm) sm->PlayEffectLoop(SoundList::sound_result_sfx_score, 1);
        if (PlayManager* pm = PlayManager::Instance()) pm->CameraSoundLoop();
        if (engine::GameObject* ribbon = objRibon.Get()) {
            ribbon->SetActive(true);
            PlayEffect(SoundList::sound_gameover_sfx_newhighscore);
            engine::tween::Scale(ribbon->transform(), 1.f, 0.35f).SetEase(engine::Ease::OutBack);
        }
        co_await engine::Seconds(0.2f);

        engine::Ref<CtrResult> self = this;
        // The tween only moves bestScore; the loop below prints it. The callback goes through a
        // Ref, so it does nothing once the controller is gone.
        engine::tween::Count(bestScore, score, 0.5f, [self](int v) {
            if (CtrResult* r = self.Get()) r->bestScore = v;
        })
            .SetEase(engine::Ease::Linear)
            .Target(this);
        // This countdown and the tween each keep their own time, so the last value printed here
        // may fall short of the score. That is why the score itself is stored and shown
        // afterwards.
        float count = 0.5f;
        while (count > 0) {
            SetText(textBestScore, Utility::ChangeThousandsSeparator(bestScore));
            count -= engine::Time::delta();
            co_await engine::NextFrame();
        }
        GameData::SetBestScore(score);
        // The turn reached by the best-scoring run, which need not be the highest turn ever
        // reached.
        GameData::SetBestTurn(turn);
        SetText(textBestScore, Utility::ChangeThousandsSeparator(score));
    }

    if (sm) sm->StopEffectLoop();
    SetADs();

    float expGain = 0;
    int coinGain = 0;
    // A run that broke no brick earns nothing, and the trace event reports both gains as 0.
    if (PlayManager* pm = PlayManager::Instance(); pm && pm->countBreakeBrick >= 1) {
        expGain = ExpReward(pm->turn, pm->score, pm->countLuckyBonus, pm->countAllClear);
        // GetExp raises isExpAnimation before it returns, unless it has already finished, so the
        // wait below cannot slip past a running animation.
        GetExp(expGain);
        coinGain = CoinReward(pm->turn, pm->score, pm->countLuckyBonus, pm->countAllClear);
        GetCoin(coinGain);
    }

    while (isExpAnimation) co_await engine::NextFrame();

    co_await engine::Seconds(0.2f);
    if (engine::GameObject* b = buttonHome.Get())
        engine::tween::Scale(b->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
    co_await engine::Seconds(0.1f);
    if (engine::GameObject* b = buttonPlay.Get())
        engine::tween::Scale(b->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
    if (engine::GameObject* b = buttonReplay.Get())
        engine::tween::Scale(b->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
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

// Fills the bar up to the level's need, levels up, then calls itself with what is left. At level 1
// with no experience, a gain of 119 meets the need of 1: the level becomes 2 and 118 goes to the
// next call. Level 2 needs 5002, so that call stores 118 and ends the animation.
void CtrResult::GetExp(float addexp) {
    engine::Log::Info("addexp : " + FloatText(addexp));
    // A call made while a segment is running is dropped, not queued.
    if (sliderAnim) return;
    sliderAnim = true;
    isExpAnimation = true;

    const float e = GameData::PlayerExp() + addexp;
    const float max = GameData::PlayerMaxExp();
    engine::Ref<CtrResult> self = this;
    engine::Slider* bar = slideExpBar.Get();

    if (e >= max) {
        const float r = e - max;
        auto done = [self, r] {
            CtrResult* c = self.Get();
            if (!c) return;
            // Cleared before the call for the remainder, which would otherwise be turned away by
            // the guard at the top.
            c->sliderAnim = false;
            c->LevelUp();
            if (r != 0) c->GetExp(r);
            else c->isExpAnimation = false;
        };
        if (bar) engine::tween::SliderValue(bar, 1.f, 0.5f).SetEase(engine::Ease::Linear).OnComplete(done);
        else done();
    } else {
        auto done = [self] {
            if (CtrResult* c = self.Get()) {
                c->sliderAnim = false;
                c->isExpAnimation = false;
            }
        };
        // Stored before the bar moves, so the gain does not depend on the tween finishing.
        GameData::SetPlayerExp(GameData::PlayerExp() + addexp);
        if (bar) engine::tween::SliderValue(bar, e / max, 0.5f).SetEase(engine::Ease::Linear).OnComplete(done);
        else done();
    }
}

void CtrResult::LevelUp() {
    PlayEffect(SoundList::sound_result_sfx_levelup);
    // The blink loops without end, so it starts only while the text is inactive; a second level
    // gained in the same show does not stack another tween on it.
    if (engine::Text* t = levelupText.Get(); t && !t->gameObject()->activeSelf()) {
        t->gameObject()->SetActive(true);
        engine::tween::Fade(t, 1.f, 0.25f).SetEase(engine::Ease::Linear).Loops(-1, engine::LoopType::Yoyo);
    }
    GameData::SetPlayerLevel(GameData::PlayerLevel() + 1);
    GameData::SetPlayerExp(0);
    if (engine::Slider* s = slideExpBar.Get()) s->SetValue(0);
    SetText(textLv, std::to_string(GameData::PlayerLevel()));
}

void CtrResult::GetCoin(int value) {
    // Shows what the run earned, not the new balance.
    SetText(textCoin, Utility::ChangeThousandsSeparator(value));
    GameData::SetCoin(value + GameData::Coin());
    // Said when stored: a run that stops before the result event still accounts for it.
    engine::Trace::Event("resultPay", {{"coin", value}});
    if (engine::GameObject* c = coinObject.Get())
        engine::tween::Scale(c->transform(), 1.f, 0.2f).SetEase(engine::Ease::OutBack);
}

void CtrResult::SetADs() {
    // Draws from 0 to 24 pass, about one in four. The flag is stored even when there is no
    // ADManager to show the advert.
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

// Unlike RePlay, leaves isSaveGameStart as it is.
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
    // Only a finished advert resumes the run. Touch comes back on whatever the result, even if
    // this controller has gone in the meantime.
    ads->ShowRewardedVideo([self](engine::ShowResult result) {
        CtrResult* c = self.Get();
        if (result == engine::ShowResult::Finished && c) c->RePlay();
        if (PlayManager* p = PlayManager::Instance()) p->SetIsTouch(true);
    });
}

void CtrResult::RePlay() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    // Set before the load is asked for, so the play scene finds it when it starts.
    pm->isSaveGameStart = true;
    pm->LoadScene(Data::scene_play, false);
}

void CtrResult::OnUpdate() {
    // Held, or tapped within one frame (down and up together still counts as held once).
    const bool back = engine::Input::GetKey(engine::Key::Back) || engine::Input::BackDown();
    if (back && !isShow) Click_Home();
}

}  // namespace game
