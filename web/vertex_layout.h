// How the modules' vertex arrays are laid out, for the page's vertex attributes.
#pragma once

namespace trimbol::web {

const char* VertexLayoutJson();

}  // namespace trimbol::web
