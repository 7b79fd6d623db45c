#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/io/DataError.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true; // for a trigger: set
};

// A move from one state (or from any state, `from` empty) to another when every condition holds and,
// with `exitTime`, once the current clip has reached its end.
struct AnimatorTransition {
    std::string from;
    std::string to;
    bool exitTime = false;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.f;
};

// One file of content/Anim/: clips, and for an animator the states, parameters and transitions that
// pick them; for a skeletal figure, the sprite it draws. The format is in content/FORMAT.md.
class AnimationSet {
public:
    // Parses a file; a bad entry is logged with the file and field and left out, the rest loads.
    // Null when the file cannot be read or is not a JSON object.
    static std::shared_ptr<const AnimationSet> LoadFile(const std::filesystem::path& path);
    static std::shared_ptr<const AnimationSet> Parse(const nlohmann::json& document, const std::string& source);
    // The same, collecting each bad entry as an error (`source`, its JSON pointer, what is wrong)
    // instead of logging it.
    static std::shared_ptr<const AnimationSet> Parse(const nlohmann::json& document, const std::string& source,
                                                     std::vector<DataError>* errors);
    // The figure every skeletal figure falls back to: "Idle_1", "Walk", "Attack" (its "attack" event
    // halfway) and "Die", matching content/Anim/Figure.json.
    static std::shared_ptr<const AnimationSet> DefaultFigure();

    const std::string& Source() const { return source_; }
    const std::string& Sprite() const { return sprite_; }
    const AnimationClip* FindClip(const std::string& name) const;
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    const AnimatorState* FindState(const std::string& name) const;
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::string& DefaultState() const { return defaultState_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

private:
    std::string source_;
    std::string sprite_;
    std::vector<AnimationClip> clips_;
    std::vector<AnimatorState> states_;
    std::string defaultState_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
};

} // namespace Engine
