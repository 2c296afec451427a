/*
 * Turns the window's design tables into one JSON string, in a single pass and with no tree in
 * between. DesignJson opens the root object, passes one JsonWriter through WriteTexts and
 * WriteMenu for their parts, writes the rest itself and takes the string at the end. The writer's
 * text and its two comma flags are the state they share, so the order of calls is the order of the
 * output. Nothing checks the nesting: a key needs exactly one value after it, and a Begin its
 * matching End.
 */
#include "form/design_json.h"

#include <string_view>

#include "form/window_design.h"
#include "mechanism/constants.h"

namespace trimbol::form {
namespace {

using texts::Info;
using texts::kDefaultLanguage;
using texts::kLanguages;
using texts::kTexts;
using texts::LanguageInfo;
using texts::TextOf;
using texts::TextRow;

// Enough JSON for the design: objects, arrays, strings, integers and booleans, with the
// commas placed by nesting depth.
class JsonWriter {
 public:
  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }

  JsonWriter& Key(std::string_view key) {
    Separate();
    AppendString(key);
    out_ += ':';
    // Makes the next Separate skip its comma, since the value belongs to this key.
    afterKey_ = true;
    return *this;
  }
  JsonWriter& String(std::string_view text) {
    Separate();
    AppendString(text);
    return *this;
  }
  JsonWriter& Number(int value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
  }
  JsonWriter& Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
  }

  // Four numbers in the order x, y, width, height: the start button gives [32,288,201,33].
  JsonWriter& Rectangle(const Rect& r) {
    return BeginArray().Number(r.x).Number(r.y).Number(r.width).Number(r.height).EndArray();
  }
  JsonWriter& Rgb(const Colour& c) {
    return BeginArray().Number(c.red).Number(c.green).Number(c.blue).EndArray();
  }
  JsonWriter& Font(const FontStyle& f) {
    return BeginObject()
        .Key("pixels")
        .Number(f.pixels)
        .Key("bold")
        .Bool(f.bold)
        .Key("italic")
        .Bool(f.italic)
        .EndObject();
  }

  // Moves the text out, so it must be the last call on the writer.
  std::string Take() { return std::move(out_); }

 private:
  JsonWriter& Open(char bracket) {
    Separate();
    out_ += bracket;
    // Set only after Separate, which has to judge the bracket as an element of the enclosing
    // container first.
    first_ = true;
    return *this;
  }
  JsonWriter& Close(char bracket) {
    out_ += bracket;
    // The closed container is itself an element of the one around it, so whatever follows needs a
    // comma. This holds for an empty container too, and is why one flag does without a stack.
    first_ = false;
    return *this;
  }
  // Runs before every key, value and opening bracket. For {"x":1,"y":2} the brace sets first_, "x"
  // gets no comma and clears it, 1 only clears afterKey_, and "y" finds both flags false and gets
  // the comma.
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }
  // The design's texts are UTF-8 without control characters; quotes and backslashes are
  // escaped, and any control character is written as \u00XX.
  void AppendString(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        constexpr char kHex[] = "0123456789abcdef";
        out_.append("\\u00").append(1, kHex[(c >> 4) & 0xF]).append(1, kHex[c & 0xF]);
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
};

// A text goes into the design by its key; the texts themselves, per language, beside it.
const char* KeyOf(TextId id) {
  // Looks the row up by position, so kTexts must stay in the order of TextId.
  return kTexts[static_cast<std::size_t>(id)].key;
}

// Needs an object open in the writer, as it adds three keys to it.
void WriteTexts(JsonWriter& json) {
  json.Key("languages").BeginArray();
  for (const LanguageInfo& info : kLanguages) {
    json.BeginObject().Key("code").String(info.code).Key("name").String(info.name).EndObject();
  }
  json.EndArray();
  json.Key("defaultLanguage").String(Info(kDefaultLanguage).code);
  json.Key("texts").BeginObject();
  for (const LanguageInfo& info : kLanguages) {
    json.Key(info.code).BeginObject();
    for (const TextRow& row : kTexts) json.Key(row.key).String(TextOf(row.id, info.language));
    // These rows share the language's object with those of kTexts, so a key present in both tables
    // would appear twice. Their texts are indexed by the numeric value of Language.
    for (const texts::KeyedText& row : texts::kPageTexts) {
      json.Key(row.key).String(row.texts[static_cast<std::size_t>(info.language)]);
    }
    json.EndObject();
  }
  json.EndObject();
}

// Writes the items under one parent as an array, scanning all of kMenu at each level and recursing
// for a submenu. From null it writes N1, N2 with N3 nested inside, then N4. A submenu that was its
// own ancestor would recurse without end.
void WriteMenu(JsonWriter& json, const char* parent) {
  json.BeginArray();
  for (const MenuItem& item : kMenu) {
    // Ids are compared as text, not as pointers, and null is replaced first because a string_view
    // must not be built from it.
    if (std::string_view(item.parent ? item.parent : "") !=
        std::string_view(parent ? parent : "")) {
      continue;
    }
    json.BeginObject().Key("id").String(item.id).Key("caption").String(KeyOf(item.caption));
    json.Key("kind").String(item.kind == MenuKind::Submenu ? "submenu" : "action");
    if (item.kind == MenuKind::Submenu) {
      json.Key("items");
      WriteMenu(json, item.id);
    }
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

std::string DesignJson() {
  JsonWriter json;
  json.BeginObject();
  WriteTexts(json);
  json.Key("applicationTitle").String(KeyOf(kApplicationTitle));
  json.Key("title").String(KeyOf(kTitle));
  json.Key("id").String(kFormId);
  json.Key("client").BeginObject().Key("id").String(kClientId);
  json.Key("size").BeginArray().Number(kClientWidth).Number(kClientHeight).EndArray().EndObject();
  json.Key("colours")
      .BeginObject()
      .Key("moneyGreen")
      .Rgb(kMoneyGreen)
      .Key("navy")
      .Rgb(kNavy)
      .Key("black")
      .Rgb(kBlack)
      .EndObject();
  json.Key("fontFamilies").BeginArray();
  for (const char* family : kFontFamilies) json.String(family);
  json.EndArray();
  json.Key("fonts")
      .BeginObject()
      .Key("window")
      .Font(kWindowFont)
      .Key("boxCaption")
      .Font(kBoxCaptionFont)
      .Key("caption")
      .Font(kCaptionFont)
      .Key("field")
      .Font(kFieldFont)
      .Key("value")
      .Font(kValueFont)
      .Key("button")
      .Font(kButtonFont)
      .EndObject();

  // The menu object stays open across WriteMenu, whose array becomes the value of "items".
  json.Key("menu").BeginObject().Key("id").String(kMenuBarId).Key("exit").String(kExitItemId);
  json.Key("items");
  WriteMenu(json, nullptr);
  json.EndObject();

  json.Key("panel")
      .BeginObject()
      .Key("id")
      .String(kPanel1.id)
      .Key("rect")
      .Rectangle(kPanel1.rect)
      .EndObject();
  // The first entry spells out std::pair so that the list's element type can be deduced; the
  // second is converted to it.
  for (const auto& [key, box] : {std::pair{"lengthsBox", kGroupBox3}, {"anglesBox", kGroupBox4}}) {
    json.Key(key)
        .BeginObject()
        .Key("id")
        .String(box.id)
        .Key("rect")
        .Rectangle(box.rect)
        .Key("caption")
        .String(KeyOf(box.caption))
        .EndObject();
  }
  json.Key("button")
      .BeginObject()
      .Key("id")
      .String(kBitBtn2.id)
      .Key("rect")
      .Rectangle(kBitBtn2.rect)
      .Key("start")
      .String(KeyOf(kBitBtn2.startCaption))
      .Key("stop")
      .String(KeyOf(kBitBtn2.stopCaption))
      .EndObject();

  json.Key("fieldSize").BeginArray().Number(kFieldWidth).Number(kFieldHeight).EndArray();
  json.Key("fields").BeginArray();
  for (const FieldDesign& d : kFieldDesigns) {
    // The field goes out as its enum number, so reordering ParameterField changes the output.
    json.BeginObject().Key("id").String(d.id).Key("field").Number(static_cast<int>(d.field));
    json.Key("x").Number(d.x).Key("y").Number(d.y);
    json.Key("value").Number(Parameter(d.field).designValue);
    json.Key("name").String(Parameter(d.field).name);
    json.Key("captionId").String(d.captionId).Key("caption").String(FieldCaption(d.field));
    json.Key("captionX").Number(d.captionX).Key("captionY").Number(d.captionY).EndObject();
  }
  json.EndArray();

  json.Key("values").BeginArray();
  for (const ValueDesign& d : kValueDesigns) {
    json.BeginObject().Key("value").Number(static_cast<int>(d.value));
    // Captions here and in the fields are literal text built from the names, such as "Fi:" or
    // "L1=", not keys into "texts".
    json.Key("captionId").String(d.captionId).Key("caption").String(ValueCaption(d.value));
    json.Key("captionX").Number(d.captionX).Key("id").String(d.id);
    json.Key("text").String(ValueStartText(d.value));
    // One y serves both the caption and the value: Fi has its caption at x 8 and its value at x
    // 104, both at y 48.
    json.Key("x").Number(d.x).Key("y").Number(d.y).EndObject();
  }
  json.EndArray();

  json.Key("scaleField")
      .BeginObject()
      .Key("id")
      .String(kSpinEdit26.id)
      .Key("x")
      .Number(kSpinEdit26.x)
      .Key("y")
      .Number(kSpinEdit26.y)
      .Key("value")
      .Number(kSpinEdit26.value)
      .EndObject();
  json.Key("timerId").String(kTimerId);
  json.Key("tickMilliseconds").Number(kTickMilliseconds);
  json.EndObject();
  return json.Take();
}

}  // namespace trimbol::form
