/*
 * Raises the quit flag and counts the request before any handler runs.
 */
#include "engine/platform/QuitRequest.h"

#include "engine/core/Log.h"

namespace Engine {

void QuitRequest::Request()
{
    requested_ = true;
    ++count_;
    Log::Info("quit requested");
    if (handler_) handler_();
}

} // namespace Engine
