/*
 * Gives placeholders their identity: the base constructor draws a new GUID, and each derived
 * constructor records the full name of the panel base class its kind stands for.
 */
#include "framework/ui/UIPlaceholder.h"

#include "engine/core/Random.h"
#include "framework/core/TypeName.h"
#include "framework/ui/UIFormBase.h"
#include "framework/ui/UIGroupBase.h"

#include <cstdint>
#include <cstdio>

namespace Corvale::Framework::Runtime::UI {

namespace {

// A version-4 GUID text ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
std::string NewGuid()
{
    // Drawn from the run's seed like every other source, so that a scripted run names them alike.
    static Engine::Random random;
    // The cast widens the value first, since shifting a 32-bit value by 32 is undefined.
    auto draw = [] { return (static_cast<std::uint64_t>(random.NextUInt()) << 32) | random.NextUInt(); };
    const std::uint64_t a = draw();
    const std::uint64_t b = draw();
    // 32 hex digits, four dashes and the terminator.
    char text[37];
    // The version digit is the literal 4, so 12 bits of `a` complete the third group. Setting
    // 0x8000 over 14 random bits keeps the fourth group between 8000 and bfff.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace

UIPlaceholder::UIPlaceholder() : m_Guid(NewGuid()) {}

void UIPlaceholder::SetRuntimeUIGroupType(const std::type_info& type)
{
    m_RuntimeUIGroupType = TypeSimpleName(type);
    m_RuntimeUIGroupTypeFullName = TypeFullName(type);
}

UIFormBasePlaceholder::UIFormBasePlaceholder() : m_BaseType(TypeFullName(typeid(HotFix::UI::UIFormBase))) {}

UIGroupPlaceholder::UIGroupPlaceholder() : m_BaseType(TypeFullName(typeid(HotFix::UI::UIGroupBase))) {}

} // namespace Corvale::Framework::Runtime::UI
