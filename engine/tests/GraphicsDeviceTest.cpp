/*
 * Builds small stand-alone device folders and checks which entries count as a graphics device. A
 * card or render node under dri, or an nvidia node ending in a number, is enough; an empty dri
 * folder, its subfolders and control nodes are not.
 */
#include "engine/platform/GraphicsDevice.h"

#include "servers/TestServers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Engine;

TEST(GraphicsDevice, ADriOrCardNodeIsADeviceAndControlNodesAloneAreNot)
{
    struct Case {
        std::vector<std::string> nodes; // below the device folder; a trailing '/' makes a folder
        bool device;
    };
    const Case cases[] = {
        {{}, false},
        {{"null", "tty0", "shm/"}, false},
        {{"dri/"}, false},
        {{"dri/by-path/"}, false},
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidia0"}, true},
        {{"nvidia12"}, true},
        {{"nvidiactl", "nvidia-modeset", "nvidia-uvm", "nvidia"}, false},
    };
    for (const Case& c : cases) {
        Testing::TempDir dev;
        std::string said;
        for (const std::string& node : c.nodes) {
            said += node + " ";
            if (node.back() == '/') std::filesystem::create_directories(dev / node);
            else {
                // Nodes such as dri/card0 need their folder first. Plain empty files will do for
                // the nodes.
                std::filesystem::create_directories((dev / node).parent_path());
                std::ofstream(dev / node) << "";
            }
        }
        EXPECT_EQ(HasGraphicsDevice(dev.Path()), c.device) << said;
    }
    // A folder that does not exist gives false and must not throw.
    EXPECT_FALSE(HasGraphicsDevice("/no/such/device/folder"));
}
