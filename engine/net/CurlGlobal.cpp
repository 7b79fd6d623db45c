/*
 * Runs libcurl's global set-up once per process; callers arriving meanwhile wait for it.
 */
#include "engine/net/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace Engine {

void EnsureCurlGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace Engine
