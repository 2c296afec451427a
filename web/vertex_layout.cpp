/*
 * Writes the LineVertices constants as JSON for the page; offsets count floats, not bytes, and the
 * colour starts right after the position.
 */
#include "web/vertex_layout.h"

#include <string>

#include "render/line_vertices.h"

namespace trimbol::web {

const char* VertexLayoutJson() {
  using trimbol::LineVertices;
  // Static, so the returned pointer stays valid after the call and later calls reuse the text.
  static const std::string layout =
      "{\"floatsPerVertex\":" + std::to_string(LineVertices::kFloatsPerVertex) +
      ",\"position\":{\"offset\":0,\"floats\":" + std::to_string(LineVertices::kPositionFloats) +
      "},\"colour\":{\"offset\":" + std::to_string(LineVertices::kPositionFloats) +
      ",\"floats\":" + std::to_string(LineVertices::kColourFloats) +
      "},\"wideVerticesPerLine\":" + std::to_string(LineVertices::kWideVerticesPerLine) + "}";
  return layout.c_str();
}

}  // namespace trimbol::web
