#include "hub/LoadingPanel.h"

#include "data/mgr/GameMgr.h"
#include "events/graph/EventReplay.h"
#include "events/ui/PanelFades.h"

#include "engine/anim/SkeletonFigure.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/ui/UIComponent.h"

#include <filesystem>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

std::filesystem::path ContentDir()
{
    if (Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets()) return assets->ContentDir();
    return Engine::SpriteLibrary::Instance().ContentRoot();
}

} // namespace

LoadingPanel::LoadingPanel() : opening_(std::make_unique<Engine::Object>()) {}

LoadingPanel::~LoadingPanel() = default;

void LoadingPanel::InstallField()
{
    m_InfoText = BindField<Engine::Text>("Bkg/Info");
    m_LoadingPanelCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_CharacterImage = BindField<Engine::Image>("Character");
}

void LoadingPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    InitCharacter();
}

void LoadingPanel::InitCharacter()
{
    if (m_CharacterImage == nullptr) return;
    Engine::GameObject* character = m_CharacterImage->GetGameObject();
    m_CharacterSkeleton = GetOrAddComponect<Engine::SkeletonFigure>(character);
    if (m_CharacterSkeleton != nullptr && m_CharacterSkeleton->SkeletonData() == nullptr)
        m_CharacterSkeleton->LoadSkeletonData(ContentDir() / "Anim", kSkeleton);
}

void LoadingPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    opening_ = std::make_unique<Engine::Object>();
    _minShowTimes = kMinShowTimes;
    isInDelay = false;
    closing_ = false;
    const auto* para = std::any_cast<Mgr::LoadingPara>(&userData);
    if (para == nullptr) return; // no fade-in and no on-open action; the closing below still applies
    cb = para->CallBack;
    onOpen = para->OnOpen;
    if (m_CharacterSkeleton != nullptr) m_CharacterSkeleton->SetAnimation(0, kLoadAnimation, true);
    ShowFigureFrame();
    UI::FadeGroup(m_LoadingPanelCanvasGroup, 1.f, kFadeDura, opening_.get(), [this] {
        if (!onOpen) return;
        std::function<void()> ac = onOpen; // it opens the journey screen, which may touch this panel
        ac();
    });
}

void LoadingPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    ShowFigureFrame();
    if (Event::EventReplay::RevertEventOver() && _minShowTimes <= 0) {
        if (!closing_) {
            closing_ = true;
            CloseAni().BindTo(Engine::Ref<Engine::Object>(opening_.get())).Forget();
        }
        return;
    }
    if (!isInDelay) {
        isInDelay = true;
        Tick().BindTo(Engine::Ref<Engine::Object>(opening_.get())).Forget();
    }
}

Engine::Task<> LoadingPanel::Tick()
{
    co_await Engine::Delay(kTickDura);
    // Counted when the second is over: three whole seconds pass before the panel may begin to close.
    --_minShowTimes;
    isInDelay = false;
}

Engine::Task<> LoadingPanel::CloseAni()
{
    co_await Engine::Delay(kCloseDelay);
    if (m_LoadingPanelCanvasGroup == nullptr) {
        CloseOver();
        co_return;
    }
    UI::FadeGroup(m_LoadingPanelCanvasGroup, 0.f, kFadeDura, opening_.get(), [this] { CloseOver(); });
}

void LoadingPanel::CloseOver()
{
    RunOnce(cb);
    auto* ui = CoreHotFix::UI();
    // The callback may have closed or released every panel, this one included.
    if (ui == nullptr || IsReleased()) return;
    closingBySelf_ = true;
    ui->Close<LoadingPanel>();
    closingBySelf_ = false;
}

void LoadingPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // Closed from outside (every panel closed at once), the opening's ticks and closing stop here and
    // its callback is dropped; closing itself, the sequence is already at its end.
    if (!closingBySelf_) opening_ = std::make_unique<Engine::Object>();
    cb = nullptr;
    onOpen = nullptr;
    if (m_CharacterSkeleton != nullptr) m_CharacterSkeleton->ClearTracks();
}

void LoadingPanel::OnRelease()
{
    UIFormRoot::OnRelease();
    opening_.reset();
}

std::string LoadingPanel::FigureFrameSprite() const
{
    return m_CharacterSkeleton != nullptr ? m_CharacterSkeleton->FrameSprite() : std::string();
}

// The figure is a list of frame pictures: the image shows the one the running clip is at.
void LoadingPanel::ShowFigureFrame()
{
    const std::string frame = FigureFrameSprite();
    if (frame.empty() || frame == shownFrame_) return;
    shownFrame_ = frame;
    SetSprite(m_CharacterImage, frame);
}

} // namespace Halvek
