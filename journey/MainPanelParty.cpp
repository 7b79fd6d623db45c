// The party row and the attribute bar of the journey screen: the pilgrim's and the partners' figures,
// their order, size, spacing, animations and catching, the four readouts, the name and the worn title.

#include "data/ui/FigureClips.h"
#include "journey/MainPanel.h"

#include "framework/ui/TemplateInstance.h"
#include "journey/AttrInfo.h"
#include "journey/CharacterUI.h"
#include "journey/GroundUIGroup.h"
#include "journey/InfoUI.h"
#include "journey/PlayerUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <cmath>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {

// May be null, so callers test it. It is looked up again for each use instead of being kept;
// RefreshCharacterCor, for one, asks a second time after its wait.
Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

// Decides whether a clip of the pilgrim repeats: the two idles and the walk do, while another
// name, such as the die clip, plays once.
bool Loops(const std::string& ani)
{
    return ani == UI::FigureClip::kIdle || ani == UI::FigureClip::kIdleAlt || ani == UI::FigureClip::kWalk;
}

// Matches by address, not by id. The early return for null matters because a figure may have no
// logic yet, and a null argument would otherwise match that figure.
CharacterUI* FigureOf(const std::vector<CharacterUI*>& figures, const Logic::CharacterLogic* c)
{
    if (c == nullptr) return nullptr;
    for (CharacterUI* f : figures)
        if (f->CurLogic() == c) return f;
    return nullptr;
}

// Caught figures leave the row at once and go once their catch has played.
Engine::Task<> DestroyCaught(std::vector<CharacterUI*> caught)
{
    // The references are taken before the wait, while the figures still exist. alive[i] belongs to
    // caught[i], so the two lists must keep the same order and length; after the wait a figure
    // destroyed in the meantime is skipped without touching its pointer.
    std::vector<Engine::Ref<Engine::Object>> alive;
    for (CharacterUI* c : caught) alive.emplace_back(c->GetGameObject());
    co_await Engine::Delay(MainPanel::kCatchDura);
    for (std::size_t i = caught.size(); i-- > 0;)
        if (alive[i].Get() != nullptr) caught[i]->DestroySelf();
}

} // namespace

// --- party figures ---------------------------------------------------------------------------------------

int MainPanel::PartySortOrder() const
{
    // The fallback 0 stands in for a missing canvas, so the party still gets an order of
    // kPartySortOffset.
    return (Canvas() != nullptr ? Canvas()->SortingOrder() : 0) + kPartySortOffset;
}

void MainPanel::RefreshCharacter()
{
    // Rebuilds are serialised by their number: one that a later rebuild overtook stops at its next wait.
    RefreshCharacterCor(++characterSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// Brings the row in line with the player's partners: surplus figures go, missing ones load,
// partners are sorted and bound to figures by index, then the readouts, the common scale and the
// spacing follow. The widths are read last, after the scale has been set.
Engine::Task<> MainPanel::RefreshCharacterCor(int serial)
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) co_return;
    const int n = static_cast<int>(player->partners.size());
    ClearExtraCharacter(n);
    const bool current = co_await CreateExtraCharacterCor(n, serial);
    // The order of the two tests matters. A false current can mean that the panel itself is gone,
    // and the short circuit then keeps characterSerial_ from being read. The second test catches a
    // rebuild that needed no loading or was overtaken later.
    if (!current || serial != characterSerial_) co_return;
    // The player and the partner list may have changed during the loading, so both are fetched
    // anew and the earlier count n is not used again.
    player = CurPlayer();
    if (player == nullptr) co_return;
    auto& partners = player->partners;
    if (!partners.empty()) {
        // Sorts the player's own list in place, so other readers of it see the new order too. Body
        // rates 1.2, 0.8 and 1.0 become 0.8, 1.0 and 1.2; partners of equal rate keep their order.
        std::stable_sort(partners.begin(), partners.end(),
                         [](const auto& a, const auto& b) { return a->BodyRate < b->BodyRate; });
    }
    const int order = PartySortOrder();
    // Bounded by both lists: a figure that failed to load leaves Characters shorter than partners,
    // and the partners may have changed during the wait.
    for (std::size_t i = 0; i < partners.size() && i < Characters.size(); ++i) {
        // A figure comes on "Idle_1"; one shown while the pilgrim walks (a leg starts with a rebuild) would
        // stand and slide along for the whole leg, so it falls in with the walk.
        CharacterUI* figure = Characters[i];
        Characters[i]->RefreshAni(
            partners[i].get(),
            [this, figure] {
            if (m_PlayerSkeleton != nullptr && m_PlayerSkeleton->CurrentAnimation() == UI::FigureClip::kWalk)
                figure->ChangePartnerAni(UI::FigureClip::kWalk);
            },
            true);
        Characters[i]->SetDialogSortOrder(order);
    }
    RefreshAttrInfo();
    RefreshCharacterScale();
    auto* row =
        m_PartnerPart != nullptr ? m_PartnerPart->GetGameObject()->GetComponent<Engine::HorizontalLayoutGroup>() : nullptr;
    if (row == nullptr) co_return;
    if (!Characters.empty()) {
        const Engine::RectTransform* last = Characters.back()->Transform();
        // The last figure of the list stands first among the siblings, since
        // CreateExtraCharacterCor puts a new one in front, so its width sets the left edge. Half
        // the width is rounded up: 131 gives 66.
        row->padding.left = std::ceil(last->SizeDelta().x / 2.f);
    }
    float total = m_PlayerPlayerUI != nullptr ? m_PlayerPlayerUI->GetWidth() : 0.f;
    for (const CharacterUI* c : Characters) total += c->GetWidth();
    total += row->spacing * static_cast<float>(Characters.size());
    const float v = total * kRowWidthRate;
    if (v > kRowWidthLimit && !Characters.empty()) {
        // The excess is shared out among the figures as negative spacing, which makes them
        // overlap: 60 over the limit with 3 figures gives -20. The test for an empty list above
        // keeps this from dividing by zero.
        row->spacing = -((v - kRowWidthLimit) / static_cast<float>(Characters.size()));
    } else {
        row->spacing = kRowSpacing;
    }
}

void MainPanel::ClearExtraCharacter(int count)
{
    // A negative count is raised to 0 before the cast; cast directly, -1 would become a huge size
    // and nothing would be removed.
    const std::size_t keep = static_cast<std::size_t>(std::max(0, count));
    while (Characters.size() > keep) {
        CharacterUI* c = Characters.back();
        // The figure leaves the list before it is destroyed, so Characters does not hold a dying
        // entry while DestroySelf runs.
        Characters.pop_back();
        if (c != nullptr) c->DestroySelf();
    }
}

// Borrows the current serial without raising it, so this call does not stop a running rebuild, but
// a later RefreshCharacter stops this one.
Engine::Task<> MainPanel::CreateExtraCharacter(int count)
{
    co_await CreateExtraCharacterCor(count, characterSerial_);
}

// Loads the missing figures one after another. False tells the caller to stop, because the panel
// is gone or a newer rebuild took over; true does not promise a full row, since failed loads are
// skipped.
Engine::Task<bool> MainPanel::CreateExtraCharacterCor(int count, int serial)
{
    // Counted once, before the loading: 4 wanted with 1 present makes 3 attempts. With enough
    // figures the number is zero or negative, the loop does not run and the result is true.
    const int missing = count - static_cast<int>(Characters.size());
    const Engine::Ref<Engine::Object> life(Lifetime());
    for (int i = 0; i < missing; ++i) {
        Engine::GameObject* row = m_PartnerPart != nullptr ? m_PartnerPart->GetGameObject() : nullptr;
        Engine::GameObject* go = (co_await InstantiateTemplate(CharacterUI::kTemplate, row)).Get();
        // Tested before any member is read after the wait, because with the panel gone even the
        // comparison with characterSerial_ would touch freed memory.
        if (life.Get() == nullptr) co_return false;
        if (serial != characterSerial_) {
            // A later rebuild took over while this figure loaded: it makes its own.
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return false;
        }
        // A failed instance is skipped; the list stays short.
        if (go == nullptr) continue;
        // Another call with the same serial, such as CreateExtraCharacter, may have filled the row
        // while this figure loaded. The spare one is destroyed and the loop ends.
        if (static_cast<int>(Characters.size()) >= count) {
            Engine::GameObject::Destroy(go);
            break;
        }
        CharacterUI* c = go->GetComponent<CharacterUI>();
        if (c == nullptr) c = go->AddComponent<CharacterUI>();
        c->Init();
        c->SetDialogSortOrder(PartySortOrder());
        // Newer figures go in front of older siblings, so list order and sibling order run
        // opposite ways; the left padding in RefreshCharacterCor relies on this.
        go->SetAsFirstSibling();
        go->SetActive(true);
        Characters.push_back(c);
    }
    co_return true;
}

// One rate for the whole party keeps the proportions between the bodies. The largest body decides:
// at twice kRowShrinkBody everyone gets 0.5, and at or below kRowShrinkBody the rate is 1.
void MainPanel::RefreshCharacterScale()
{
    float m = m_PlayerPlayerUI != nullptr ? m_PlayerPlayerUI->GetBodyRate() : 1.f;
    for (const CharacterUI* c : Characters) m = std::max(m, c->GetBodyRate());
    const float rate = m > kRowShrinkBody ? kRowShrinkBody / m : 1.f;
    if (m_PlayerPlayerUI != nullptr) m_PlayerPlayerUI->SetExtraRate(rate);
    for (CharacterUI* c : Characters) c->SetExtraRate(rate);
}

void MainPanel::RefreshPlayerIcon()
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr || m_HeadIconImage == nullptr) return;
    // The sprite name is built from the player's id, so id 3 asks for "PlayerIcon_3". The loading
    // is not awaited, and the method returns before the picture is set.
    Mgr::ResMgr::Instance().SetSpriteHelp(m_HeadIconImage, "PlayerIcon_" + std::to_string(player->Id())).Forget();
}

void MainPanel::RefreshPlayerUI()
{
    if (m_PlayerPlayerUI != nullptr && m_PlayerPlayerUI->Inited) m_PlayerPlayerUI->SetIcon(-1);
}

void MainPanel::SetCharacterOrder(int order)
{
    for (CharacterUI* c : Characters) c->SetDialogSortOrder(order);
    // The pilgrim is drawn one step above the partners: order 10 puts the partners' dialogs at 10
    // and the pilgrim's skeleton at 11.
    if (m_PlayerPlayerUI != nullptr) m_PlayerPlayerUI->SetSkeletonOrder(order + 1);
}

// Keeps pilgrim, ground and partners in step. A clip that the pilgrim's skeleton lacks still
// reaches the ground and the partners.
void MainPanel::ChangePlayerAni(const std::string& ani)
{
    if (m_PlayerSkeleton != nullptr) {
        // A name the pilgrim's skeleton does not have is logged and ignored: the figure plays on.
        if (m_PlayerSkeleton->HasAnimation(ani)) {
            m_PlayerSkeleton->SetAnimation(0, ani, Loops(ani));
        } else {
            Engine::Log::Error("主角骨骼 " + m_PlayerSkeleton->SkeletonName() + " 没有动画 " + ani + "，继续播放原来的动画");
        }
    }
    if (m_GroundUIGroup != nullptr) {
        // Standing or dying stops the ground and walking starts it. Another clip leaves the speed
        // as it was, so one played in mid-walk does not halt the road.
        if (ani == UI::FigureClip::kIdle || ani == UI::FigureClip::kIdleAlt || ani == UI::FigureClip::kDie) {
            m_GroundUIGroup->SetGroundSpeed(0.f);
        } else if (ani == UI::FigureClip::kWalk) {
            m_GroundUIGroup->SetGroundSpeed(kWalkGroundSpeed);
        }
    }
    ChangePartnerAni(ani);
}

void MainPanel::ChangePartnerAni(const std::string& ani)
{
    for (CharacterUI* c : Characters) c->ChangePartnerAni(ani);
}

void MainPanel::ChangeWalkAniSpeed(float rate)
{
    if (m_PlayerSkeleton != nullptr) m_PlayerSkeleton->SetTimeScale(rate);
    for (CharacterUI* c : Characters) c->ChangeAniSpeed(rate);
}

// Touches the pilgrim alone: the ground and the partners carry on, unlike ChangePlayerAni with the
// same clip.
void MainPanel::SetDieAni()
{
    if (m_PlayerSkeleton != nullptr) m_PlayerSkeleton->SetAnimation(0, UI::FigureClip::kDie, false);
}

// Works in two passes, because erasing from Characters inside the first loop would invalidate its
// iterators. Partners are matched by address, and those without a figure in the row are passed
// over.
void MainPanel::CatchPartner(const std::vector<Logic::PartnerLogic*>& partners)
{
    std::vector<CharacterUI*> caught;
    for (CharacterUI* c : Characters) {
        Logic::CharacterLogic* logic = c->CurLogic();
        if (logic == nullptr) continue;
        if (std::any_of(partners.begin(), partners.end(), [logic](const Logic::PartnerLogic* p) { return p == logic; }))
            caught.push_back(c);
    }
    if (caught.empty()) return;
    for (CharacterUI* c : caught) {
        c->CatchAni();
        // Once out of the list, the figure is no longer counted or destroyed by a rebuild that
        // starts during its catch; DestroyCaught alone removes it.
        Characters.erase(std::find(Characters.begin(), Characters.end(), c));
    }
    DestroyCaught(std::move(caught)).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

void MainPanel::CatchAimPartner(Logic::CharacterLogic* c)
{
    if (c == nullptr) return;
    auto it = std::find_if(Characters.begin(), Characters.end(), [c](const CharacterUI* f) { return f->CurLogic() == c; });
    if (it == Characters.end()) return;
    CharacterUI* figure = *it;
    figure->CatchAni();
    Characters.erase(it);
    DestroyCaught({figure}).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// Takes the first figure with this id and hands its logic to the pointer overload. If two partners
// share an id, one call catches just one of them.
void MainPanel::CatchAimPartner(int id)
{
    auto it = std::find_if(Characters.begin(), Characters.end(),
                           [id](const CharacterUI* f) { return f->CurLogic() != nullptr && f->CurLogic()->Id() == id; });
    if (it == Characters.end()) return;
    CatchAimPartner((*it)->CurLogic());
}

void MainPanel::ShowGetPartnerEffect()
{
    SetActive(m_ConfettiBlast, true);
    if (auto* confetti = m_ConfettiBlast != nullptr ? m_ConfettiBlast->GetComponent<Engine::ParticleSystem>() : nullptr)
        confetti->Play();
}

// --- attribute bar and names -------------------------------------------------------------------------------

void MainPanel::InitAttr()
{
    // The widget names do not tell what is shown: the piety widget is bound to Wish and the
    // intelligence widget to Luck. The type passed here decides.
    if (m_PietyInfoAttrInfo) m_PietyInfoAttrInfo->Init(Logic::AttrType::Wish);
    if (m_IntelligenceInfoAttrInfo) m_IntelligenceInfoAttrInfo->Init(Logic::AttrType::Luck);
    if (m_FatigueInfoAttrInfo) m_FatigueInfoAttrInfo->Init(Logic::AttrType::Fatigue);
    if (m_WillpowerInfoAttrInfo) m_WillpowerInfoAttrInfo->Init(Logic::AttrType::Willpower);
}

void MainPanel::RefreshAttrInfo()
{
    if (CurPlayer() == nullptr) return;
    for (AttrInfo* info : {m_PietyInfoAttrInfo, m_IntelligenceInfoAttrInfo, m_FatigueInfoAttrInfo, m_WillpowerInfoAttrInfo})
        if (info) info->RefreshInfo();
}

void MainPanel::RefreshNameAndTitle()
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    const int id = player->curTitleId;
    // The id -1 stands for no worn title and hides the plate. An id without a record keeps the
    // plate visible with an empty text. The name is set in both cases.
    if (id == -1) {
        SetActive(m_TitlePart, false);
    } else {
        SetActive(m_TitlePart, true);
        const Config::TitleItemData* title = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(id);
        SetText(m_PlayerTitleInfoText, title != nullptr ? title->Title : std::string());
    }
    SetText(m_NameInfoText, player->Name());
}

// The confetti depends on the figure: for a null character, or one with no figure in the row,
// neither the name nor the effect is touched.
void MainPanel::RefreshName(Logic::CharacterLogic* c)
{
    CharacterUI* figure = FigureOf(Characters, c);
    if (figure == nullptr) return;
    figure->RefreshName();
    ShowGetPartnerEffect();
}

void MainPanel::ShowUpgradeTip(Logic::CharacterLogic* c)
{
    if (CharacterUI* figure = FigureOf(Characters, c)) figure->ShowUpgradeTip();
}

} // namespace Halvek
