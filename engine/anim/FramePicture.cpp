/*
 * Hands the image a new sprite name only when the figure's frame changes; an empty name leaves the
 * last picture.
 */
#include "engine/anim/FramePicture.h"

#include "engine/anim/SkeletonFigure.h"
#include "engine/ui/Image.h"

namespace Engine {

void FramePicture::Show(const SkeletonFigure& figure, Image& image)
{
    std::string frame = figure.FrameSprite();
    if (frame.empty() || frame == shown_) return;
    shown_ = std::move(frame);
    image.SetSprite(shown_);
}

} // namespace Engine
