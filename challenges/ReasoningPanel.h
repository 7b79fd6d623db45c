#pragma once

#include "challenges/ReasoningRules.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Dropdown;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace Engine

namespace Halvek::Dialogue {
class DialogueTree;
class DTNode;
} // namespace Halvek::Dialogue

namespace Halvek {

// One line of talk (template "ChatBubble").
class ChatBubble final : public Engine::ComponentOf<ChatBubble, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "ChatBubble";
    void Init(const std::string& text);
    void Refresh(const std::string& text);
    const std::string& Info() const { return info_; }
    std::string TypeName() const override { return "ChatBubble"; }

private:
    Engine::Text* txtInfo = nullptr;
    std::string info_;
};

// A suspect walking about the room (template "ReasonPerson"); a tap asks the panel to question it.
class ReasonPerson final : public Engine::ComponentOf<ReasonPerson, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "ReasonPerson";
    static constexpr const char* kChangeToChat = "ReasoningPanelChangeToChat";

    void Init(const Config::ReasoningNpcData& data);
    void RefreshInfo(const Config::ReasoningNpcData& data);
    void OnClick();
    // A conversation not started yet, marked started at once; none when there is none left.
    const Config::ReasoningDialogData* GetRandNormalDialogTree();
    void AddFinishDialog(int id);
    const std::string& GetReasoningResult(bool success) const;
    void RefreshTip();
    void DestroySelf() override;

    int NpcId() const { return _npcId; }
    const Config::ReasoningNpcData* Record() const;
    bool TipShown() const;
    bool Walking() const { return _canRun; }
    const std::vector<int>& StartedDialogs() const { return _triNormalDialog; }
    std::string TypeName() const override { return "ReasonPerson"; }

private:
    Engine::Task<> AutoMove();

    Engine::Text* _txtName = nullptr;
    Engine::GameObject* _tip = nullptr;
    std::vector<int> _triNormalDialog;
    int _npcId = 0;
    Engine::Image* _icon = nullptr;
    bool _canRun = false;
    bool walkStarted_ = false;
    Engine::Tween walk_;
};

// The interrogation (template "ReasoningPanel", opened with the opening text): up to four suspects walk
// about the palace room; a tap on one questions it, conversation after conversation; a conversation that
// reveals something unlocks the pressure game, whose verdict plays the suspect's success or failure
// conversation. Continue leads to the accusation: the accused suspect's id goes onto the player and the
// journey goes on behind a transition (with no suspect, -1).
class ReasoningPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kRoomTitle = "王宫中";
    static constexpr const char* kChatTitle = "施压中";
    static constexpr const char* kNothingToAsk = "已经没什么好问的了";
    static constexpr const char* kPressureHit = "施压成功";
    static constexpr const char* kPressureMiss = "施压失败";
    static constexpr const char* kPressureOver = "施压结束";
    static constexpr float kTop = 20.f;
    static constexpr float kSpace = 20.f;
    static constexpr float kBottom = 50.f;

    ReasoningPanel();
    ~ReasoningPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    const std::vector<ReasonPerson*>& Persons() const { return reasonPersons; }
    bool SuspectsReady() const { return suspectsReady_; }
    const std::vector<ChatBubble*>& ChatBubbles() const { return chatBubbles; }
    const std::vector<ChatBubble*>& PressureBubbles() const { return preChatBubbles; }
    ReasonPerson* CurPerson() const { return curPerson; }
    const ReasoningRules::PressureGame& Pressure() const { return pressure_; }
    bool CreatingChat() const { return isCreateChat; }

private:
    void OnChangeToChatMsg(const std::any& payload);

    // --- buttons
    void OnContinueClick();
    void OnOverChatClick();
    void OnContinueChatClick();
    void OnPressureClick();
    void OnConfirmPressureClick();
    void OnConfirmLeaveClick();
    void OnCancelLeaveClick();

    // --- the room
    Engine::Task<> CreatePersons(int serial);
    void DestroyPersons();
    void ChangePart(bool isTable, bool needAni);
    void SetPressureBounce(bool on);

    // --- the conversation
    void ChangeToChat(ReasonPerson* person);
    void CreateRandChat();
    void OverChat();
    void LoadChat(const std::string& address);
    void ShowNode(Dialogue::DTNode* node);
    Engine::Task<> CreateChat(std::string info, bool isPressure, int serial);
    void ClearBubbles(bool isPressure);
    void LayOut(bool isPressure);

    // --- the pressure game
    void ShowLevel(const ReasoningRules::PressureLevel& level);
    void EndPressure(bool success);

    // --- bound children
    Engine::CanvasGroup* _roomPart = nullptr;
    Engine::Button* _continueBtn = nullptr;
    Engine::Text* _beginInfo = nullptr;
    Engine::RectTransform* _moveArea = nullptr;
    Engine::Text* _titleInfo = nullptr;
    Engine::CanvasGroup* _chatPart = nullptr;
    Engine::Image* _chatIcon = nullptr;
    Engine::RectTransform* _chatNormalPart = nullptr;
    Engine::RectTransform* _chatContent = nullptr;
    Engine::Button* _overChatBtn = nullptr;
    Engine::Button* _continueChatBtn = nullptr;
    Engine::Button* _pressureBtn = nullptr;
    Engine::RectTransform* _pressurePart = nullptr;
    Engine::Slider* _process = nullptr;
    Engine::RectTransform* _pressureArea = nullptr;
    Engine::RectTransform* _pressureContent = nullptr;
    Engine::Button* _confirmPressureBtn = nullptr;
    Engine::CanvasGroup* _leavePart = nullptr;
    Engine::Dropdown* _choosePerson = nullptr;
    Engine::Button* _confirmLeaveBtn = nullptr;
    Engine::Button* _cancelLeaveBtn = nullptr;

    // --- state
    std::vector<ReasonPerson*> reasonPersons;
    std::vector<ChatBubble*> chatBubbles;
    std::vector<ChatBubble*> preChatBubbles;
    ReasonPerson* curPerson = nullptr;
    std::shared_ptr<Dialogue::DialogueTree> curDialog;
    Dialogue::DTNode* curNode_ = nullptr;
    bool isCreateChat = false;
    bool _canLeave = true;

    ReasoningRules::PressureGame pressure_;
    Engine::Tween bounce_;
    bool suspectsReady_ = false;
    // Bumped on every opening and every clearing of a view: an instantiation of an older one that
    // arrives late is dropped.
    int personSerial_ = 0;
    int chatSerial_ = 0;
    int pressureSerial_ = 0;
    bool over_ = false;
};

} // namespace Halvek
