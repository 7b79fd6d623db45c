#pragma once

#include <filesystem>

namespace Engine {

// Whether the machine shows a graphics device that OpenGL could draw on: a DRI node (dev/dri/card* or
// dev/dri/renderD*) or a proprietary driver's node (dev/nvidia0 and up). Without one, OpenGL can only be
// a software rasteriser. Looks at the device folder only: asking OpenGL itself would load the driver,
// which stays mapped for the rest of the run.
bool HasGraphicsDevice(const std::filesystem::path& devices = "/dev");

} // namespace Engine
