#pragma once

#include <filesystem>
#include <string>

namespace Engine {
class Renderer;
}

namespace Engine::Testing {

// How far a drawn screen may stray from its reference picture. Font hinting moves a few edge pixels
// from one machine to the next; a changed picture moves many, or a few by a lot.
struct ScreenshotTolerance {
    // A pixel differs when one of its colour channels is off by more than this (0..255).
    int channelDifference = 48;
    // At most this share of all pixels may differ...
    double differingShare = 0.005;
    // ...and the largest channel difference, averaged over all pixels, stays below this.
    double meanDifference = 2.0;
};

// Compares an offscreen picture with the PNG kept as its reference. Empty when they match; otherwise
// what differs, and the drawn picture is written beside the reference as <name>.actual.png to look at.
// With HALVEK_WRITE_REFERENCE=1 in the environment the reference is written anew first.
std::string CompareWithReference(const Renderer& picture, const std::filesystem::path& reference,
                                 const ScreenshotTolerance& tolerance = {});

// Where the drawn picture goes when it does not match `reference`.
std::filesystem::path ActualPathFor(const std::filesystem::path& reference);

} // namespace Engine::Testing
