#pragma once

namespace Halvek {

// The way from an ended life to the next: a transition covers the screen, and behind it every form is
// closed and released, the life's save is deleted (a fresh player takes its place) and the hub opens.
void OpenHubForNextLife();

} // namespace Halvek
