#pragma once

#include <string>

namespace Engine {

class Image;
class SkeletonFigure;

// Draws a skeletal figure as a list of frame pictures: each Show puts the picture the figure's running
// clip is at ("Player_2_Idle_1_3") on the image, when it changed.
class FramePicture {
public:
    void Show(const SkeletonFigure& figure, Image& image);
    // The picture shown last; empty before the first.
    const std::string& Shown() const { return shown_; }

private:
    std::string shown_;
};

} // namespace Engine
