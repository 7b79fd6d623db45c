#pragma once

namespace Engine {
class Assets;
}

namespace Corvale::Framework::Runtime {

// The asset system the framework loads through (templates, "UIFormSetting", resources). The host
// that boots the framework sets it; null until then.
Engine::Assets* FrameworkAssets();
void SetFrameworkAssets(Engine::Assets* assets);

} // namespace Corvale::Framework::Runtime
