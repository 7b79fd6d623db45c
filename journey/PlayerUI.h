#pragma once

#include "framework/ui/UIRoot.h"

#include "engine/anim/FramePicture.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class SkeletonFigure;
} // namespace Engine

namespace Halvek {

class HpBlock;

// The pilgrim's figure on the journey screen: the role's skeletal figure, drawn as its frame pictures,
// at the body size times the row's shrink factor, and a tap that opens the character sheet.
class PlayerUI final : public Engine::ComponentOf<PlayerUI, UI::UIRoot> {
public:
    static constexpr float kBaseRate = 0.9f;
    static constexpr int kClickSound = 13;
    static constexpr int kHpLimit = 2;
    static constexpr float kHurtFlashStep = 0.1f;
    static constexpr float kHurtFlashAlpha = 0.7f;
    static constexpr const char* kOverMessage = "RollStoneOverStone";

    // tmpId -1: the current player's role.
    void Init(int tmpId, bool canClick);
    void InitHpPart();
    // Loads "Player_" + id; a failed load changes nothing.
    void SetIcon(int tmpId);
    void SetBodyRate(float rate);
    void SetExtraRate(float rate);
    float GetBodyRate() const { return _bodyRate; }
    float GetRealRate() const { return _bodyRate * _extraRate * kBaseRate; }
    float GetWidth() const;
    void ChangeSkeletonState(bool state);
    void SetSkeletonOrder(int order);

    // The small HP row the falling stones hit: shown with full blocks, or hidden and emptied.
    void ChangeHpPartState(bool state);
    // Adds `count` blocks, one instance at a time.
    void SpawnHpBlock(int count);
    void ResetHpBlock();
    // Ignored once over; empties the blocks above the HP left and, at 0, reports the game over.
    void Hurt(int value);
    // Flashes the figure.
    void HurtAni();
    // The icon of the first helping tower item, or none.
    void RefreshGodIcon();
    const std::vector<HpBlock*>& HpBlocks() const { return hpBlocks; }

    Engine::SkeletonFigure* Skeleton() const { return _skeletonAni; }
    // The frame picture shown now.
    const std::string& ShownFrame() const { return frames_.Shown(); }
    std::string TypeName() const override { return "PlayerUI"; }

    bool Inited = false;
    int hpLimit = 0;
    int curHp = 0;
    bool isOver = false;

protected:
    void Update(float dt) override;

private:
    void ApplyScale();

    float _bodyRate = 1.f;
    float _extraRate = 1.f;
    Engine::SkeletonFigure* _skeletonAni = nullptr;
    Engine::Image* _skeletonImage = nullptr;
    Engine::Canvas* _skeletonCanvas = nullptr;
    Engine::RectTransform* hpPartTrans = nullptr;
    std::vector<HpBlock*> hpBlocks;
    // Counts the clears of the HP row: a block that arrives after one is dropped.
    int hpSerial_ = 0;
    Engine::Image* _imgGod = nullptr;
    Engine::FramePicture frames_;
    int loadSerial_ = 0;
};

} // namespace Halvek
