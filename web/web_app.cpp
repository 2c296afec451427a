// The window's model and scene for the web page: the page's script hands in the fields' texts
// and typed keys, and takes out the label texts and the frame's line vertices. Everything the
// window computes is computed here, by the same C++; the page learns the window's design and
// the vertices' layout from here too.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form/design_json.h"
#include "manual/program_limits.h"
#include "mechanism/animation_tick.h"
#include "mechanism/field_text.h"
#include "mechanism/mechanism_state.h"
#include "mechanism/parameters.h"
#include "mechanism/text_tick_io.h"
#include "render/line_vertices.h"
#include "render/scene.h"
#include "texts/texts.h"
#include "web/vertex_layout.h"

namespace {

using trimbol::ParameterField;
using trimbol::ValueLabel;

constexpr std::size_t kLabels = std::size(trimbol::kValueLabels);

// The page's window: its fields as they read (a short text of the same value), the labels as
// the last tick wrote them, the mechanism and the last frame.
class Page final : public trimbol::TickIo {
 public:
  explicit Page(std::string separator) : separator_(std::move(separator)) {}

  std::string_view FieldText(ParameterField field) const override {
    return fields_[static_cast<std::size_t>(field)];
  }
  void SetLabelText(ValueLabel label, std::string_view text) override {
    std::string& held = labels_[static_cast<std::size_t>(label)];
    if (held == text) return;
    held.assign(text);
    changed_[static_cast<std::size_t>(label)] = true;
  }

  // A field's text changed: it counts at the next tick, which starts the revolution again.
  // Held short, as it reads: a text of any length comes in pieces, each appended.
  void SetField(ParameterField field, const char* text) {
    fields_[static_cast<std::size_t>(field)] = trimbol::CompactFieldText(text);
    state_.ResetStep();
    ticks_ = 0;
  }
  void AppendToField(ParameterField field, const char* text) {
    std::string& held = fields_[static_cast<std::size_t>(field)];
    held = trimbol::CompactFieldText(held + text);
  }
  std::int32_t SteppedField(ParameterField field, std::int32_t steps) const {
    return trimbol::SteppedFieldValue(fields_[static_cast<std::size_t>(field)], steps);
  }
  bool Accepts(const char* typed) const { return trimbol::AcceptsTypedText(typed, separator_); }

  void Tick() {
    pose_ = trimbol::AnimationTick(state_, *this, separator_);
    ticked_ = true;
    ++ticks_;
  }
  void Ticks(long long n) {
    pose_ = trimbol::AnimationTicks(state_, *this, separator_, n, pose_);
    ticked_ = ticked_ || n > 0;
    ticks_ += n;
  }
  int Step() const { return state_.StepCounter; }
  long long TicksDone() const { return ticks_; }

  // Exactly what the page shows after n ticks from its opening with the fields as they are.
  // Tick 1 captures the reference pose from the zero one, as the window's first tick does;
  // from tick 2 on, a tick differs from the tick a revolution before it in nothing (every
  // later step 1 captures that pose again), so the counter is set to the step before n's
  // and one tick runs.
  void GoTo(long long n) {
    state_ = trimbol::MechanismState{};
    pose_ = {};
    ticked_ = false;
    // Every label is written again, though its text be the same: the page may have shown the
    // design's caption in its place.
    for (std::string& label : labels_) label.clear();
    if (n > 0) Tick();
    if (n > 1) {
      state_.StepCounter = static_cast<std::int32_t>((n - 2) % trimbol::kStepsPerRevolution) + 1;
      Tick();
    }
    ticks_ = n;
  }

  const trimbol::ParameterTexts& Fields() const { return fields_; }

  // The last tick's frame as lines; 0 vertices before the first tick.
  std::size_t Frame() {
    if (!ticked_) return 0;
    trimbol::EmitLineVertices(trimbol::BuildScene(state_, pose_).Commands(), vertices_);
    return vertices_.LineVertexCount();
  }
  trimbol::LineVertices& Vertices() { return vertices_; }

  // A label's text if it changed since it was last taken, else null.
  const char* TakeLabel(ValueLabel label) {
    const auto i = static_cast<std::size_t>(label);
    if (!changed_[i]) return nullptr;
    changed_[i] = false;
    return labels_[i].c_str();
  }

 private:
  std::string separator_;
  trimbol::ParameterTexts fields_ = trimbol::DesignParameterTexts();
  std::array<std::string, kLabels> labels_;
  std::array<bool, kLabels> changed_{};
  // Made with the page, as the window's with the window: step 0, the reference pose zero,
  // the design's view scale.
  trimbol::MechanismState state_;
  trimbol::DrawnPose pose_{};
  bool ticked_ = false;
  // Ticks since the page opened or a field last changed.
  long long ticks_ = 0;
  trimbol::LineVertices vertices_;
};

std::optional<Page> page;

// In UTF-16 units; a unit takes at most three bytes of UTF-8, and the copy goes on the stack.
constexpr int kFieldPiece = 4096;

bool IsField(int field) {
  return field >= 0 && static_cast<std::size_t>(field) < std::size(trimbol::kParameterFields);
}

}  // namespace

extern "C" {

// Starts afresh, as the window does when it opens: the fields at their start values.
EMSCRIPTEN_KEEPALIVE void trimbol_open(const char* separator) {
  page.emplace(separator);
}

// How the vertex arrays are laid out, for the page's vertex attributes.
EMSCRIPTEN_KEEPALIVE const char* trimbol_vertex_layout() {
  return trimbol::web::VertexLayoutJson();
}

// The code of the language for a browser's languages, first preferred first, joined by
// commas ("en-US,ru"): the programs' rule for a system's languages.
EMSCRIPTEN_KEEPALIVE const char* trimbol_language_of(const char* tags) {
  std::vector<std::string> languages;
  for (std::string_view rest = tags; !rest.empty();) {
    const std::size_t comma = rest.find(',');
    languages.emplace_back(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return trimbol::texts::Info(trimbol::texts::LanguageOfSystem(languages)).code;
}

EMSCRIPTEN_KEEPALIVE const char* trimbol_design() {
  static const std::string design = trimbol::form::DesignJson();
  return design.c_str();
}

// The pieces a long text comes in, in UTF-16 units: what the page copies at once stays small.
EMSCRIPTEN_KEEPALIVE int trimbol_field_piece() {
  return kFieldPiece;
}

EMSCRIPTEN_KEEPALIVE void trimbol_set_field(int field, const char* text) {
  if (!IsField(field)) return;
  page->SetField(static_cast<ParameterField>(field), text);
}

// The next piece of the text trimbol_set_field began.
EMSCRIPTEN_KEEPALIVE void trimbol_append_field(int field, const char* text) {
  if (!IsField(field)) return;
  page->AppendToField(static_cast<ParameterField>(field), text);
}

EMSCRIPTEN_KEEPALIVE int trimbol_accepts_typed(const char* typed) {
  return page->Accepts(typed) ? 1 : 0;
}

// The field's value after steps of its arrows.
EMSCRIPTEN_KEEPALIVE int trimbol_stepped_field(int field, int steps) {
  if (!IsField(field)) return 0;
  return page->SteppedField(static_cast<ParameterField>(field), steps);
}

// A count of ticks as trimbol-table's --ticks takes it, or -1.
EMSCRIPTEN_KEEPALIVE double trimbol_read_ticks(const char* text) {
  const std::optional<long long> n = trimbol::ReadTickCount(text, trimbol::kTableTicks);
  return n ? static_cast<double>(*n) : -1.0;
}

EMSCRIPTEN_KEEPALIVE const char* trimbol_ticks_range() {
  static const std::string range = "{\"min\":" + std::to_string(trimbol::kTableTicks.min) +
                                   ",\"max\":" + std::to_string(trimbol::kTableTicks.max) + "}";
  return range.c_str();
}

// n ticks at once, with the fields as they are: the labels and the frame of the last one.
EMSCRIPTEN_KEEPALIVE void trimbol_run_ticks(double n) {
  if (!(n >= 0.0) || n > static_cast<double>(trimbol::kTableTicks.max)) return;
  page->Ticks(static_cast<long long>(n));
}

// One tick: the labels' texts and the pose its frame draws.
EMSCRIPTEN_KEEPALIVE void trimbol_tick() {
  page->Tick();
}

// The frame of the last tick as lines, built only for a frame that is drawn (several ticks
// may fall in one); returns the number of line vertices, 0 before the first tick.
EMSCRIPTEN_KEEPALIVE int trimbol_frame() {
  return static_cast<int>(page->Frame());
}

EMSCRIPTEN_KEEPALIVE int trimbol_step() {
  return page->Step();
}

// A revolution's steps: the position bar's slider spans one.
EMSCRIPTEN_KEEPALIVE int trimbol_steps_per_revolution() {
  return trimbol::kStepsPerRevolution;
}

// Ticks since the page opened or a field last changed (the position bar's step).
EMSCRIPTEN_KEEPALIVE double trimbol_ticks_done() {
  return static_cast<double>(page->TicksDone());
}

// The page as ?ticks=n shows it with the fields as they are: the labels and the frame.
EMSCRIPTEN_KEEPALIVE void trimbol_go_to(double n) {
  if (!(n >= 0.0) || n > static_cast<double>(trimbol::kTableTicks.max)) return;
  page->GoTo(static_cast<long long>(n));
}

EMSCRIPTEN_KEEPALIVE const float* trimbol_line_vertices() {
  return page->Vertices().Lines().data();
}

// The last frame's lines as triangles, widened to the given pixels on a viewport.
EMSCRIPTEN_KEEPALIVE const float* trimbol_wide_vertices(float width, int viewportWidth,
                                                        int viewportHeight) {
  return page->Vertices().WideLines(width, viewportWidth, viewportHeight).data();
}

// A field's text as the model holds it: short, reading as the field does.
EMSCRIPTEN_KEEPALIVE const char* trimbol_field_text(int field) {
  if (!IsField(field)) return nullptr;
  return page->Fields()[static_cast<std::size_t>(field)].c_str();
}

EMSCRIPTEN_KEEPALIVE const char* trimbol_take_label(int label) {
  if (label < 0 || static_cast<std::size_t>(label) >= kLabels) return nullptr;
  return page->TakeLabel(static_cast<ValueLabel>(label));
}

}  // extern "C"
