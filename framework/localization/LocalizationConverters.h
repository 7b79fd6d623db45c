#pragma once

namespace Engine {
class GameObject;
}

namespace Corvale::Framework::Runtime {

class LocalizedImage;
class LocalizedText;

// Authoring tools that swap a plain text for a localized one and back, keeping its look. Each gives null
// and changes nothing when the object lacks the widget it converts.
struct ConvertToLocalizedText {
    // Text, size, style, line spacing, rich text, alignment, both overflows, colour and raycast target
    // move over; the key is generated from the object's path.
    static LocalizedText* Convert(Engine::GameObject& object);
    static bool AntiConvert(Engine::GameObject& object);
};

// The localized image rides beside the plain one, so converting adds it (with its generated key) and
// anti-converting removes it; both set the image's native size.
struct ConvertToLocalizedImage {
    static LocalizedImage* Convert(Engine::GameObject& object);
    static bool AntiConvert(Engine::GameObject& object);
};

} // namespace Corvale::Framework::Runtime
