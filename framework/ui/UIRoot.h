#pragma once

#include "engine/core/Component.h"

namespace Halvek::UI {

// Base of the game's widgets (list items, cards, figures, tips) placed on template objects: an
// initialisation step their owner triggers when it hands them their data, and a self-destruction that
// runs once.
class UIRoot : public Engine::Component {
public:
    // Widgets override it to bind and set themselves up; the base only marks the widget initialised.
    virtual void InitComponent();
    // Destroys the widget's scene object the first time; later calls do nothing. Widgets override it to
    // stop their tweens first.
    virtual void DestroySelf();

    bool IsInited() const { return _isInited; }
    bool IsDestroy() const { return isDestroy; }

protected:
    bool _isInited = false;
    bool isDestroy = false;
};

} // namespace Halvek::UI
