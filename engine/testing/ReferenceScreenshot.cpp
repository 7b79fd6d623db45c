/*
 * Judges whether an offscreen picture still matches a PNG on disk, pixel by pixel. Both are
 * converted to one 32-bit format, then measured twice over their colour channels: the share of
 * pixels that are far off, and the mean of each pixel's largest difference. An empty string is the
 * only sign of a match. A mismatch saves the drawn picture beside the reference, and the next
 * match removes it. In write mode the picture is saved as the reference first and then goes
 * through the same comparison.
 */
#include "engine/testing/ReferenceScreenshot.h"

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <system_error>

namespace Engine::Testing {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Returns a new surface owned by the caller and leaves the input with its owner. Null in gives
// null out, so a failed load can be passed straight in.
SurfacePtr AsArgb(SDL_Surface* surface)
{
    return SurfacePtr(surface != nullptr ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
}

bool WriteMode()
{
    const char* value = std::getenv("HALVEK_WRITE_REFERENCE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace

std::filesystem::path ActualPathFor(const std::filesystem::path& reference)
{
    std::filesystem::path actual = reference;
    // Only the last extension is dropped and the folder stays: ui/menu.png becomes
    // ui/menu.actual.png.
    actual.replace_filename(reference.stem().string() + ".actual.png");
    return actual;
}

std::string CompareWithReference(const Renderer& picture, const std::filesystem::path& reference,
                                 const ScreenshotTolerance& tolerance)
{
    if (picture.Surface() == nullptr) return "the picture is not an offscreen one";
    const std::filesystem::path actualPath = ActualPathFor(reference);
    if (WriteMode()) {
        // A failure here needs no report of its own, because SavePng then fails and names the
        // path.
        std::error_code ignored;
        std::filesystem::create_directories(reference.parent_path(), ignored);
        if (!picture.SavePng(reference)) return "could not write " + reference.string();
    }
    const auto keepActual = [&](const std::string& why) {
        const bool kept = picture.SavePng(actualPath);
        return why + (kept ? "; the drawn picture is " + actualPath.string() : "; the drawn picture could not be written");
    };

    // The loaded surface is a temporary, freed at the end of this statement once the converted
    // copy exists.
    SurfacePtr stored = AsArgb(SurfacePtr(IMG_Load(reference.string().c_str())).get());
    if (!stored) return keepActual("no reference " + reference.string() + " (write it with HALVEK_WRITE_REFERENCE=1)");
    SurfacePtr now = AsArgb(picture.Surface());
    if (!now) return "the picture could not be read";
    if (stored->w != now->w || stored->h != now->h) {
        std::ostringstream why;
        why << reference.filename().string() << " is " << stored->w << "x" << stored->h << ", the picture " << now->w << "x"
            << now->h;
        return keepActual(why.str());
    }

    long differing = 0;
    double total = 0.0;
    for (int y = 0; y < now->h; ++y) {
        // Rows are found by pitch, as a surface may pad them beyond four bytes a pixel.
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(now->pixels) + y * now->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(stored->pixels) + y * stored->pitch);
        for (int x = 0; x < now->w; ++x) {
            int d = 0;
            // Shifts 0, 8 and 16 pick blue, green and red; alpha, at 24, is not compared. Channel
            // differences of 3, 60 and 10 give d = 60, which counts as differing under the default
            // 48.
            for (int shift = 0; shift <= 16; shift += 8)
                d = std::max(d, std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((b[x] >> shift) & 0xFF)));
            total += d;
            if (d > tolerance.channelDifference) ++differing;
        }
    }
    const double pixels = static_cast<double>(now->w) * now->h;
    const double share = static_cast<double>(differing) / pixels;
    const double mean = total / pixels;
    // Both limits are strict. With the default share, a picture of 1,000,000 pixels passes with
    // 4,999 differing and fails with 5,000; a limit of 0 would fail even identical pictures.
    if (share < tolerance.differingShare && mean < tolerance.meanDifference) {
        std::error_code ignored;
        std::filesystem::remove(actualPath, ignored); // a picture left from an earlier failure
        return {};
    }
    std::ostringstream why;
    why << reference.filename().string() << ": " << differing << " pixels differ (" << share * 100.0 << "% of them; at most "
        << tolerance.differingShare * 100.0 << "% may), mean difference " << mean << " (below " << tolerance.meanDifference
        << ")";
    return keepActual(why.str());
}

} // namespace Engine::Testing
