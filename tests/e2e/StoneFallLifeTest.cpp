// The hunter's short cut in the mountains of the default story opens the falling stones; the figure is
// dragged with the pointer out of the way of the stones or under them, and the result picks the branch.

#include "LifeFixtures.h"

#include "arcade/StoneFallPanel.h"
#include "data/mgr/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Halvek::Testing::Lives {
namespace {

const std::string kStones = kRoot + "StoneFallPanel/";
const std::string kFigure = kStones + "Rim/Player";
// The stones of both rounds fall alike.
constexpr std::uint32_t kSeed = 7;

class StoneFallLife : public AstrologyLife {
protected:
    StoneFallPanel* Panel() { return UI().Get<StoneFallPanel>(); }
    Engine::Vector2 FigureAt() { return Panel()->SceneObject()->Find("Rim/Player")->Transform()->AnchoredPosition(); }

    // From the first card of the hunter's event: the short cut taken, and the stones once they fall,
    // from a random source seeded with `seed` as the start tip shows.
    void ToTheStones(std::uint32_t seed)
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        Choose(0);
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() == "cliff") driver->Click(kNewestCard);
            return Panel() != nullptr;
            },
            600, "the falling stones"));
        Mgr::GameRandom::SeedStandIns(seed);
        ASSERT_TRUE(harness->StepUntil([this] { return Panel()->IsPlaying(); }, 600, "the start tip to end"));
    }

    // Whether a stone is about to land on the figure were it to stand at `x`.
    bool Threatened(float x, Engine::Vector2 figure)
    {
        for (const auto& ref : Panel()->Stones()) {
            const Engine::GameObject* stone = ref.Get();
            if (stone == nullptr || !stone->ActiveSelf()) continue;
            const Engine::Vector2 at = stone->Transform()->AnchoredPosition();
            if (at.y > figure.y - 180.f && at.y < figure.y + 450.f && std::abs(at.x - x) < 130.f) return true;
        }
        return false;
    }

    // Where along the ground the figure should head now: away from the stones still above it, without
    // running under one about to land, when it dodges; under the lowest of them when it does not.
    float NextPlace(bool dodge)
    {
        const Engine::Vector2 figure = FigureAt();
        if (dodge && !Threatened(figure.x, figure)) return figure.x;
        float best = figure.x;
        float bestCost = std::numeric_limits<float>::max();
        for (float x = -370.f; x <= 370.f; x += 10.f) {
            float cost = std::abs(x - figure.x) * 0.01f;
            for (const auto& ref : Panel()->Stones()) {
                const Engine::GameObject* stone = ref.Get();
                if (stone == nullptr || !stone->ActiveSelf()) continue;
                const Engine::Vector2 at = stone->Transform()->AnchoredPosition();
                // Stones beside the figure's body still hit it when it walks into them.
                if (at.y < figure.y - 180.f) continue;
                const float above = std::max(0.f, at.y - figure.y);
                const float near = std::max(0.f, 160.f - std::abs(x - at.x));
                // The closer a stone is to the figure's head, the more it weighs.
                cost += (dodge ? near : -near) / (1.f + above / 250.f);
                const bool onTheWay = at.x > std::min(x, figure.x) - 90.f && at.x < std::max(x, figure.x) + 90.f;
                if (dodge && above < 320.f && onTheWay) cost += 1000.f;
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = x;
            }
        }
        return std::clamp(best, figure.x - 120.f, figure.x + 120.f);
    }

    // Drags the figure to its next place, again and again, until the game is over; gives the node the
    // journey goes on to.
    std::string Play(bool dodge, const std::string& shot)
    {
        bool pictured = false;
        const bool ended = harness->StepUntil(
            [&] {
            StoneFallPanel* panel = Panel();
            if (panel == nullptr || panel->Frame().IsOver()) return true;
            const float dx = NextPlace(dodge) - FigureAt().x;
            if (std::abs(dx) > 20.f) driver->Drag(kFigure, {dx, 0.f}, 3);
            if (!pictured && panel->Stones().size() >= 8) {
                pictured = true;
                driver->Screenshot(Artifact(shot));
            }
            return false;
            },
            60 * 30, "the end of the stones");
        EXPECT_TRUE(ended);
        if (!ended) return {};
        const bool hit = Panel() != nullptr && !Panel()->Frame().IsSuc();
        const std::string node = hit ? "hit" : "safe";
        EXPECT_TRUE(
            harness->StepUntil([this, node] { return Panel() == nullptr && Node() == node; }, 300, "the journey on " + node));
        return node;
    }
};

} // namespace

TEST_F(StoneFallLife, TheShortCutUnderTheCliffIsDodgedByDragsOrTakenOnTheHead)
{
    Start();
    ToHub();
    ToFirstCard();
    if (HasFatalFailure()) return;

    ResumeInside("evt-0_1-side");
    if (HasFatalFailure()) return;
    ToTheStones(kSeed);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Play(true, "stones-dodged.png"), "safe");

    ResumeInside("evt-0_1-side");
    if (HasFatalFailure()) return;
    ToTheStones(kSeed);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Play(false, "stones-hit.png"), "hit");
}

} // namespace Halvek::Testing::Lives
