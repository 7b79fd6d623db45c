/*
 * Writes two info messages when the component starts, size first and then local position; changes
 * made to the layout after that are not logged.
 */
#include "framework/ui/widgets/TestDebug.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

void TestDebug::Start()
{
    const Engine::RectTransform* t = GetGameObject()->Transform();
    const Engine::Vector2 size = t->RectSize();
    Engine::Log::Info(Engine::Format("Width : {0}\nHeight : {1}", size.x, size.y));
    const Engine::Vector2 local = t->LocalPosition();
    Engine::Log::Info(Engine::Format("Position : {0}_{1}", local.x, local.y));
}
