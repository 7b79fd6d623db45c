/*
 * Enums for how event nodes and actions end or behave, each declared through HALVEK_ENUM with its
 * namespace passed as the first argument. ActionResult gets its EnumTraits written by hand
 * instead, as a specialization at global scope, where the qualified name can reopen the
 * Halvek::Config template.
 */
#pragma once

// End states and kinds of the event nodes and actions. Values are frozen: content and saves use them.

#include "data/config/EnumTraits.h"
#include "data/logic/LogicEnums.h"
#include "data/mgr/EventMgr.h"

HALVEK_ENUM(Halvek::Event, AstEndType, Satisfied, Unsatisfied)
HALVEK_ENUM(Halvek::Event, BottleEndState, Success, Failed)
HALVEK_ENUM(Halvek::Event, SpellEndState, LoseControl, UnderControl)
HALVEK_ENUM(Halvek::Event, EndState, Success, Fail)
HALVEK_ENUM(Halvek::Event, CookOperation, CatchEscape, CatchHelp)
HALVEK_ENUM(Halvek::Event, RollStoneEndState, Safe, Hit)
HALVEK_ENUM(Halvek::Event, ProcessType, Fight)
HALVEK_ENUM(Halvek::Event, StatusKind, Failure, Success, Running, Resting, Error)
HALVEK_ENUM(EventEditor::Task::Action, PlayerState, Dead, Abandon, End)
HALVEK_ENUM(EventEditor::Action, PotAniState, ToPot, Escape)

template <>
struct Halvek::Config::EnumTraits<Halvek::Mgr::ActionResult> {
    // typeName and list are plain text, so nothing ties them to the enumerators.
    static constexpr bool known = true;
    static constexpr std::string_view typeName = "ActionResult";
    static constexpr std::string_view list = "Success, Failed";
};
