// The window's model and scene for the web page: the page's script hands in the fields' texts
// and typed keys, and takes out the label texts and the frame's line vertices. Everything the
// window computes is computed here, by the same C++.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "form/window_design.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/mechanism_state.h"
#include "mechanism/parameters.h"
#include "mechanism/value_text.h"
#include "render/line_vertices.h"
#include "render/scene.h"

namespace {

using trimbol::ParameterField;
using trimbol::ValueLabel;

constexpr std::size_t kFields = std::size(trimbol::kParameterFields);
constexpr std::size_t kLabels = std::size(trimbol::kValueLabels);

// The fields as the page shows them, and the labels as the last tick wrote them.
class Page final : public trimbol::TickIo {
 public:
  std::string_view FieldText(ParameterField field) const override {
    return fields[static_cast<std::size_t>(field)];
  }
  void SetLabelText(ValueLabel label, std::string_view text) override {
    std::string& held = labels[static_cast<std::size_t>(label)];
    if (held == text) return;
    held.assign(text);
    changed[static_cast<std::size_t>(label)] = true;
  }

  std::array<std::string, kFields> fields;
  std::array<std::string, kLabels> labels;
  std::array<bool, kLabels> changed{};
  std::string separator = ".";
};

Page page;
trimbol::MechanismState state;
trimbol::DrawnPose pose;
bool ticked = false;
trimbol::LineVertices vertices;
std::string design;

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendRect(std::string& out, const trimbol::form::Rect& r) {
  out += "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
         "," + std::to_string(r.height) + "]";
}

void AppendColour(std::string& out, const trimbol::form::Colour& c) {
  out += "[" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + "]";
}

// The window's design and the parameters' names and start values, as JSON for the page.
std::string DesignJson() {
  namespace f = trimbol::form;
  std::string out = "{\"title\":";
  AppendQuoted(out, f::kTitle);
  out += ",\"client\":[" + std::to_string(f::kClientWidth) + "," +
         std::to_string(f::kClientHeight) + "],\"panel\":";
  AppendRect(out, f::kPanel1);
  out += ",\"lengthsBox\":";
  AppendRect(out, f::kGroupBox3);
  out += ",\"anglesBox\":";
  AppendRect(out, f::kGroupBox4);
  out += ",\"button\":";
  AppendRect(out, f::kBitBtn2);
  out += ",\"fieldSize\":[" + std::to_string(f::kFieldWidth) + "," +
         std::to_string(f::kFieldHeight) + "]";
  out += ",\"controlFontPixels\":" + std::to_string(f::kControlFontPixels);
  out += ",\"windowFontPixels\":" + std::to_string(f::kWindowFontPixels);
  out += ",\"fonts\":[";
  for (std::size_t i = 0; i < std::size(f::kFontFamilies); ++i) {
    if (i > 0) out += ",";
    AppendQuoted(out, f::kFontFamilies[i]);
  }
  out += "],\"moneyGreen\":";
  AppendColour(out, f::kMoneyGreen);
  out += ",\"navy\":";
  AppendColour(out, f::kNavy);
  const std::pair<const char*, const char*> captions[] = {{"start", f::kStartCaption},
                                                          {"stop", f::kStopCaption},
                                                          {"lengths", f::kLengthsBoxCaption},
                                                          {"angles", f::kAnglesBoxCaption},
                                                          {"exit", f::kExitCaption},
                                                          {"help", f::kHelpCaption},
                                                          {"description", f::kDescriptionCaption},
                                                          {"about", f::kAboutCaption}};
  for (const auto& [key, text] : captions) {
    out += ",\"";
    out += key;
    out += "\":";
    AppendQuoted(out, text);
  }
  out += ",\"fields\":[";
  bool first = true;
  for (const f::FieldDesign& d : f::kFieldDesigns) {
    const trimbol::ParameterInfo& p = trimbol::Parameter(d.field);
    out += first ? "{" : ",{";
    first = false;
    out += "\"id\":";
    AppendQuoted(out, d.name);
    out += ",\"field\":" + std::to_string(static_cast<int>(d.field));
    out += ",\"x\":" + std::to_string(d.x) + ",\"y\":" + std::to_string(d.y);
    out += ",\"label\":";
    AppendQuoted(out, d.label);
    out += ",\"caption\":";
    AppendQuoted(out, std::string(p.name) + "=");
    out += ",\"labelX\":" + std::to_string(d.labelX) + ",\"labelY\":" + std::to_string(d.labelY);
    out += ",\"value\":" + std::to_string(p.designValue) + "}";
  }
  out += "],\"values\":[";
  for (std::size_t i = 0; i < std::size(f::kValueDesigns); ++i) {
    const f::ValueDesign& d = f::kValueDesigns[i];
    out += i > 0 ? ",{" : "{";
    out += "\"caption\":";
    AppendQuoted(out, d.caption);
    out += ",\"captionText\":";
    AppendQuoted(out, std::string(trimbol::kValues[i].name) + ":");
    out += ",\"captionX\":" + std::to_string(d.captionX);
    out += ",\"id\":";
    AppendQuoted(out, d.label);
    out += ",\"text\":";
    AppendQuoted(out, trimbol::kValues[i].name);
    out += ",\"x\":" + std::to_string(d.labelX) + ",\"y\":" + std::to_string(d.y) + "}";
  }
  out += "],\"tickMilliseconds\":" + std::to_string(trimbol::kTickMilliseconds) + "}";
  return out;
}

}  // namespace

extern "C" {

// Starts afresh, as the window does when it opens: the fields at their start values.
EMSCRIPTEN_KEEPALIVE void trimbol_open(const char* separator) {
  page = Page{};
  page.separator = separator;
  for (const ParameterField field : trimbol::kParameterFields) {
    page.fields[static_cast<std::size_t>(field)] =
        std::to_string(trimbol::Parameter(field).designValue);
  }
  state = trimbol::MechanismState{};
  ticked = false;
  state.StepCounter = 0;
  state.Reference.A0.x = 0.0;
  state.ViewScale = trimbol::kDesignViewScale;
}

EMSCRIPTEN_KEEPALIVE const char* trimbol_design() {
  if (design.empty()) design = DesignJson();
  return design.c_str();
}

// A field's text changed: it counts at the next tick, which starts the revolution again.
EMSCRIPTEN_KEEPALIVE void trimbol_set_field(int field, const char* text) {
  if (field < 0 || static_cast<std::size_t>(field) >= kFields) return;
  page.fields[static_cast<std::size_t>(field)] = text;
  state.ResetStep();
}

EMSCRIPTEN_KEEPALIVE int trimbol_accepts_typed(const char* typed) {
  return trimbol::AcceptsTypedText(typed, page.separator) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int trimbol_stepped_value(const char* text, int steps) {
  return trimbol::SteppedFieldValue(text, steps);
}

// One tick: the labels' texts and the pose its frame draws.
EMSCRIPTEN_KEEPALIVE void trimbol_tick() {
  pose = trimbol::AnimationTick(state, page, page.separator);
  ticked = true;
}

// The frame of the last tick as lines, built only for a frame that is drawn (several ticks
// may fall in one); returns the number of line vertices, 0 before the first tick.
EMSCRIPTEN_KEEPALIVE int trimbol_frame() {
  if (!ticked) return 0;
  const trimbol::Scene scene = trimbol::BuildScene(state, pose);
  trimbol::EmitLineVertices(scene.Commands(), vertices);
  return static_cast<int>(vertices.LineVertexCount());
}

EMSCRIPTEN_KEEPALIVE int trimbol_step() {
  return state.StepCounter;
}

EMSCRIPTEN_KEEPALIVE const float* trimbol_line_vertices() {
  return vertices.Lines().data();
}

// The last frame's lines as triangles, widened to the given pixels on a viewport.
EMSCRIPTEN_KEEPALIVE const float* trimbol_wide_vertices(float width, int viewportWidth,
                                                        int viewportHeight) {
  return vertices.WideLines(width, viewportWidth, viewportHeight).data();
}

// A label's text if it changed since it was last taken, else null.
EMSCRIPTEN_KEEPALIVE const char* trimbol_take_label(int label) {
  if (label < 0 || static_cast<std::size_t>(label) >= kLabels) return nullptr;
  const auto i = static_cast<std::size_t>(label);
  if (!page.changed[i]) return nullptr;
  page.changed[i] = false;
  return page.labels[i].c_str();
}

}  // extern "C"
