#pragma once

#include "data/config/MetaRecords.h"
#include "data/logic/NetString.h"

#include <string>

namespace Halvek::Logic {

// An owned talent: a copy of its record's identity; its effects apply once when it is gained.
class TalentLogic {
public:
    // Copies the record and applies each of its effects with rate 1.
    void Init(const Config::TalentData& data);

    int id = 0;
    NetString name;
    NetString description;
    Config::ItemQuality quality = Config::ItemQuality::White;
};

} // namespace Halvek::Logic
