#pragma once
/// The GLSL ES 3.00 sources of engine/render/shaders, embedded at build time.

#include <string_view>

namespace mk {

/// Source of a shader file by name ("mesh.vert"), or nullptr when there is none.
const char* shaderSource(std::string_view name);

}  // namespace mk
