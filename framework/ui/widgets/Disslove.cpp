/*
 * Reapplies Alpha on every update, overriding any alpha set elsewhere on the graphic.
 */
#include "framework/ui/widgets/Disslove.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

void Disslove::Update(float)
{
    if (Engine::Graphic* graphic = GetGameObject()->GetComponent<Engine::Graphic>()) graphic->SetAlpha(Alpha);
    range_ = disslove;
}
