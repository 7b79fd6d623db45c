#pragma once

#include <array>
#include <span>
#include <string_view>

namespace Halvek::UI {

// The clips the screens play on the skeletal figures they load by name, kept in one place so that the
// content check can hold every figure file to them: a figure without one of these logs an error each
// time it is played and keeps its old pose.
namespace FigureClip {
inline constexpr const char* kIdle = "Idle_1";
inline constexpr const char* kIdleAlt = "Idle_2";
inline constexpr const char* kSad = "Sad";
inline constexpr const char* kWalk = "Walk";
inline constexpr const char* kAttack = "Attack";
inline constexpr const char* kDie = "Die";
inline constexpr const char* kLoad = "load";
} // namespace FigureClip

// A family of figure files, Anim/<prefix><anything>.json (or exactly Anim/<prefix>.json when `exact`),
// and the clips the game plays on every one of them.
struct FigureFamily {
    std::string_view prefix;
    bool exact;
    std::span<const char* const> clips;
};

namespace FigureFamilyClips {
// Partners walk, idle and grieve with the pilgrim on the journey, and fight.
inline constexpr std::array kPartner{FigureClip::kIdle, FigureClip::kIdleAlt, FigureClip::kSad,
                                     FigureClip::kWalk, FigureClip::kAttack,  FigureClip::kDie};
// The pilgrim on the journey, in fights and on the talent panel.
inline constexpr std::array kPlayer{FigureClip::kIdle, FigureClip::kIdleAlt, FigureClip::kWalk, FigureClip::kAttack,
                                    FigureClip::kDie};
// The strangers who walk in with an event and wait.
inline constexpr std::array kNpc{FigureClip::kIdle, FigureClip::kWalk};
// The loading screen's runner.
inline constexpr std::array kLoading{FigureClip::kLoad};
} // namespace FigureFamilyClips

inline constexpr std::array<FigureFamily, 4> kFigureFamilies{{
    {"Partner_", false, FigureFamilyClips::kPartner},
    {"Player_", false, FigureFamilyClips::kPlayer},
    {"Npc_", false, FigureFamilyClips::kNpc},
    {"Loading", true, FigureFamilyClips::kLoading},
}};

} // namespace Halvek::UI
