#pragma once

namespace Engine {

// libcurl's process-wide set-up, done once before the first transfer from any thread.
void EnsureCurlGlobalInit();

} // namespace Engine
