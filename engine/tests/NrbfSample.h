#pragma once

#include "engine/serial/NrbfGraph.h"

#include <memory>
#include <string>

// The interop sample: the same graph as MakeSample() in mono/NrbfPeer.cs, built in the value model,
// and the same one-line-per-member description as Describe() there.
namespace NrbfSample {

std::unique_ptr<Engine::NrbfGraph> Build();
// The description of a graph with the sample's shape; a shape that does not fit names the member.
std::string Describe(const Engine::NrbfValue& root);

} // namespace NrbfSample
