// Particle bursts: emission counts, lifetimes on game time, loops, stop, the fixed store
// and that live particles are drawn.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleBurst.h"

using namespace render_test;

namespace {

// Equal minimum and maximum lifetimes leave no range to pick from, so a test can work out when the
// particles die. playOnEnable is cleared so that nothing is emitted until the test calls Play.
ParticleBurst* MakeBurst(int count, float life, bool loop = false) {
    GameObject* go = GameObject::Create("Burst");
    auto* p = go->Add<ParticleBurst>();
    p->playOnEnable = false;
    p->count = count;
    p->lifetimeMin = p->lifetimeMax = life;
    p->loop = loop;
    return p;
}

TEST(ParticleBurstSim, PlayEmitsAllAtOnceAndTheyDieAfterTheirLifetime) {
    Scene2D s;
    ParticleBurst* p = MakeBurst(24, 0.5f);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_EQ(p->aliveCount(), 24);
    // 0.3 s is well short of the 0.5 s life; the second step brings the total to 0.6 s, past it.
    // Neither check sits on the exact frame of death.
    s.harness().Seconds(0.3);
    EXPECT_EQ(p->aliveCount(), 24);
    s.harness().Seconds(0.3);
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleBurstSim, RunsOnGameTime) {
    Scene2D s;
    ParticleBurst* p = MakeBurst(10, 0.2f);
    p->Play();
    Time::SetScale(0);
    // One second is five times the 0.2 s life, so any use of unscaled time would have emptied the
    // burst.
    s.harness().Seconds(1.0);
    EXPECT_EQ(p->aliveCount(), 10) << "paused game: particles wait";
    Time::SetScale(1);
    s.harness().Seconds(0.3);
    EXPECT_EQ(p->aliveCount(), 0);
}

TEST(ParticleBurstSim, SpreadEmissionLoopAndStop) {
    Scene2D s;
    ParticleBurst* p = MakeBurst(20, 0.5f, true);
    p->duration = 1.f;  // 20 per second, steadily
    p->Play();
    // With a duration set, Play itself emits nothing; the count builds up over the following
    // frames.
    EXPECT_EQ(p->aliveCount(), 0);
    s.harness().Seconds(0.5);
    EXPECT_NEAR(p->aliveCount(), 10, 1);
    // This reaches 2.5 s, past two full durations of 1 s, so only looping keeps particles coming.
    // 20 births a second times a 0.5 s life holds about 10 alive.
    s.harness().Seconds(2.0);
    EXPECT_NEAR(p->aliveCount(), 10, 1) << "a steady state: emitted as fast as they die";
    EXPECT_TRUE(p->isEmitting());

    p->Stop();
    // Particles younger than 0.25 s at the stop are still alive here. After the next 0.3 s the
    // youngest would be 0.55 s old, so none can be left.
    s.harness().Seconds(0.25);
    EXPECT_GT(p->aliveCount(), 0) << "stopping lets the live ones finish";
    s.harness().Seconds(0.3);
    EXPECT_EQ(p->aliveCount(), 0);

    p->Play();
    s.harness().Seconds(0.2);
    // Passing true removes the live particles within the call: the count is read without running a
    // frame.
    p->Stop(true);
    EXPECT_EQ(p->aliveCount(), 0);
}

TEST(ParticleBurstSim, RepeatedPlaysReuseTheStore) {
    Scene2D s;
    ParticleBurst* p = MakeBurst(16, 0.4f);
    p->Play();
    int cap = p->capacity();
    EXPECT_GE(cap, 16);
    // A 0.4 s life spans 24 frames of 1/60 s, so 16 new particles a frame would need room for
    // about 384. The count must stay within the store instead.
    for (int i = 0; i < 100; ++i) {
        p->Play();
        s.harness().Frames(1);
        EXPECT_LE(p->aliveCount(), cap);
    }
    EXPECT_EQ(p->capacity(), cap);
}

TEST(ParticleBurstSim, PlaysWhenEnabledAndClearsWhenDisabled) {
    Scene2D s;
    GameObject* go = GameObject::Create("Pooled");
    // Deactivated before the component is added, so that enabling happens at SetActive(true), when
    // count is already 8.
    go->SetActive(false);
    auto* p = go->Add<ParticleBurst>();
    p->count = 8;
    go->SetActive(true);  // handed out by a pool, then placed
    go->transform()->SetPosition({2, -3});
    s.harness().Frames(1);
    EXPECT_EQ(p->aliveCount(), 8);
    Frame f = s.Read();
    EXPECT_GT(s.AtWorld(f, {2, -3}).r, 60) << "emitted where it was placed";
    go->SetActive(false);  // returned to the pool
    EXPECT_EQ(p->aliveCount(), 0);
    go->SetActive(true);
    s.harness().Frames(1);
    EXPECT_EQ(p->aliveCount(), 8) << "and plays again on the next hand-out";
}

TEST(ParticleBurstSim, ParticlesMoveOutwardAndAreDrawn) {
    Scene2D s;
    ParticleBurst* p = MakeBurst(60, 1.f);
    p->speedMin = p->speedMax = 2.f;
    p->startSize = p->endSize = 0.3f;
    p->startColor = p->endColor = Color{1, 1, 0, 1};
    p->transform()->SetPosition({0, 1});
    p->Play();
    s.harness().Seconds(0.5);  // 1 unit out from the emitter
    Frame f = s.Read();
    int lit = 0, litNearCentre = 0;
    for (int i = 0; i < 16; ++i) {
        // Sixteen points 22.5 degrees apart on a circle of radius 1 around the emitter at {0, 1}.
        // Each lit point adds 1; half of them are enough, since the particles may leave gaps.
        float a = i * kPi / 8;
        lit += s.AtWorld(f, {std::cos(a) * 1.f, 1 + std::sin(a) * 1.f}).r > 60;
    }
    litNearCentre += s.AtWorld(f, {0, 1}).r > 60;
    EXPECT_GE(lit, 8) << "a ring of particles about one unit out";
    EXPECT_EQ(litNearCentre, 0);
    EXPECT_LE(Diff(s.AtWorld(f, {0, -3}), ToRgba(kBackground)), 1);
}

}  // namespace
