#pragma once

#include "engine/core/Component.h"

#include <string>

// Logs its element's size and local position when it starts; a layout aid for template authors.
class TestDebug final : public Engine::ComponentOf<TestDebug> {
public:
    std::string TypeName() const override { return "TestDebug"; }

protected:
    void Start() override;
};
