// The design's JSON, read back by a real JSON parser, says what the design says: a front end
// built from it builds the same window as one built from the design itself.
#include "form/design_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "form/window_design.h"
#include "mechanism/constants.h"

namespace trimbol::form {
namespace {

using nlohmann::json;

// Holds the JSON text to the C++ constants that it is built from. Each test reads the parsed
// document through the fixture and compares it with the form's constants, either directly or
// through the small Expect helpers for texts, rectangles, colours and fonts. Texts are checked
// indirectly: the design stores a key, which is looked up in the table of every language. Where a
// list is compared, its length is checked as well as its entries, so a surplus entry fails too.
class DesignJsonTest : public testing::Test {
 protected:
  // Parsed anew for each test, since the framework builds one fixture per test; malformed JSON
  // throws here, before the test body runs. Being const, it is read by key through at(), which
  // throws on a missing key, where operator[] on a const object would be undefined.
  const json design = json::parse(DesignJson());

  // A text in the design is a key whose text, in every language, is the table's.
  void ExpectText(const json& key, texts::TextId id) const {
    // Checking one language would not do: two ids may share a text in one language and differ in
    // another.
    for (const texts::LanguageInfo& info : texts::kLanguages) {
      EXPECT_EQ(design.at("texts").at(info.code).at(key.get<std::string>()),
                texts::TextOf(id, info.language))
          << info.code << ", " << key;
    }
  }
};

void ExpectRect(const json& j, const Rect& r) {
  // The braces make a JSON array, so both the order x, y, width, height and the length of four are
  // compared.
  EXPECT_EQ(j, json({r.x, r.y, r.width, r.height}));
}
void ExpectRgb(const json& j, const Colour& c) {
  EXPECT_EQ(j, json({c.red, c.green, c.blue}));
}
void ExpectFont(const json& j, const FontStyle& f) {
  EXPECT_EQ(j.at("pixels"), f.pixels);
  EXPECT_EQ(j.at("bold"), f.bold);
  EXPECT_EQ(j.at("italic"), f.italic);
}

TEST_F(DesignJsonTest, TitlesColoursAndFontsAreTheDesigns) {
  ExpectText(design.at("applicationTitle"), kApplicationTitle);
  ExpectText(design.at("title"), kTitle);
  EXPECT_EQ(design.at("id"), kFormId);
  EXPECT_EQ(design.at("client").at("id"), kClientId);
  EXPECT_EQ(design.at("client").at("size"), json({kClientWidth, kClientHeight}));
  ExpectRgb(design.at("colours").at("moneyGreen"), kMoneyGreen);
  ExpectRgb(design.at("colours").at("navy"), kNavy);
  ExpectRgb(design.at("colours").at("black"), kBlack);
  // Fatal on a mismatch, because the loop below indexes the JSON array with [i], which does not
  // check its range.
  ASSERT_EQ(design.at("fontFamilies").size(), std::size(kFontFamilies));
  for (std::size_t i = 0; i < std::size(kFontFamilies); ++i) {
    EXPECT_EQ(design.at("fontFamilies")[i], kFontFamilies[i]);
  }
  const std::pair<const char*, FontStyle> fonts[] = {
      {"window", kWindowFont}, {"boxCaption", kBoxCaptionFont}, {"caption", kCaptionFont},
      {"field", kFieldFont},   {"value", kValueFont},           {"button", kButtonFont}};
  for (const auto& [key, style] : fonts) {
    // Names the font in a failure, which would otherwise point only at a line inside ExpectFont.
    SCOPED_TRACE(key);
    ExpectFont(design.at("fonts").at(key), style);
  }
  EXPECT_EQ(design.at("timerId"), kTimerId);
  EXPECT_EQ(design.at("tickMilliseconds"), kTickMilliseconds);
}

// Every language, every text, and which language is the default.
TEST_F(DesignJsonTest, TheTextsAreTheTablesInEveryLanguage) {
  ASSERT_EQ(design.at("languages").size(), texts::kLanguageCount);
  for (std::size_t i = 0; i < texts::kLanguageCount; ++i) {
    EXPECT_EQ(design.at("languages")[i].at("code"), texts::kLanguages[i].code);
    EXPECT_EQ(design.at("languages")[i].at("name"), texts::kLanguages[i].name);
    // The parser keeps one entry per key, so a key present in both tables would leave this count
    // short. Together with the lookups below, the sum also rules out keys that neither table has.
    EXPECT_EQ(design.at("texts").at(texts::kLanguages[i].code).size(),
              std::size(texts::kTexts) + std::size(texts::kPageTexts));
  }
  EXPECT_EQ(design.at("texts").size(), texts::kLanguageCount);
  EXPECT_EQ(design.at("defaultLanguage"), texts::Info(texts::kDefaultLanguage).code);
  for (const texts::TextRow& row : texts::kTexts) ExpectText(json(row.key), row.id);
  for (const texts::KeyedText& row : texts::kPageTexts) {
    for (const texts::LanguageInfo& info : texts::kLanguages) {
      // The row's texts are indexed by the language's enum value, so their order must follow the
      // enum.
      EXPECT_EQ(design.at("texts").at(info.code).at(row.key),
                row.texts[static_cast<std::size_t>(info.language)]);
    }
  }

  // What the design names.
  std::set<std::string> used{
      design.at("applicationTitle"),         design.at("title"),
      design.at("lengthsBox").at("caption"), design.at("anglesBox").at("caption"),
      design.at("button").at("start"),       design.at("button").at("stop")};
  // Lists of menu items still to be visited, used as a stack so that submenus of any depth are
  // reached without recursion. The pointers stay valid because the document is never changed.
  std::vector<const json*> menus{&design.at("menu").at("items")};
  while (!menus.empty()) {
    const json* items = menus.back();
    menus.pop_back();
    for (const json& entry : *items) {
      used.insert(entry.at("caption").get<std::string>());
      if (entry.contains("items")) menus.push_back(&entry.at("items"));
    }
  }
  // The window's texts, each a row of the table (Texts.EveryTextIsUsed finds every row used).
  for (const std::string& key : used) {
    EXPECT_TRUE(std::any_of(std::begin(texts::kTexts), std::end(texts::kTexts),
                            [&](const texts::TextRow& row) { return key == row.key; }))
        << key;
  }
}

TEST_F(DesignJsonTest, TheMenuNestsItsItemsInTheirOrder) {
  const json& menu = design.at("menu");
  EXPECT_EQ(menu.at("id"), kMenuBarId);
  EXPECT_EQ(menu.at("exit"), kExitItemId);
  // Walked in the design's order, each item is the next one of its parent's list.
  std::map<std::string, const json*> lists{{"", &menu.at("items")}};
  // How many items of each parent have been matched so far; a parent seen for the first time
  // starts at zero.
  std::map<std::string, std::size_t> taken;
  for (const MenuItem& item : kMenu) {
    SCOPED_TRACE(item.id);
    // A null parent means the top level, filed under the empty string.
    const std::string parent = item.parent ? item.parent : "";
    // Fatal, because lists[parent] would otherwise insert a null pointer that the next line
    // follows.
    ASSERT_TRUE(lists.count(parent)) << "a submenu comes before its items";
    // For top-level A, then C inside A, then top-level B, this reads entry 0 of the top list,
    // entry 0 of A's list and entry 1 of the top list. If the JSON list is too short, at() throws.
    const json& entry = lists[parent]->at(taken[parent]++);
    EXPECT_EQ(entry.at("id"), item.id);
    ExpectText(entry.at("caption"), item.caption);
    EXPECT_EQ(entry.at("kind"), item.kind == MenuKind::Submenu ? "submenu" : "action");
    // Opens the submenu's own list, so that later items naming it as parent can be found.
    if (item.kind == MenuKind::Submenu) lists[item.id] = &entry.at("items");
  }
  // The walk finds missing items but not surplus ones; this does. A submenu without children has
  // taken nothing, so its list must be empty.
  for (const auto& [parent, list] : lists) EXPECT_EQ(list->size(), taken[parent]) << parent;
}

TEST_F(DesignJsonTest, PanelBoxesAndButtonAreTheDesigns) {
  EXPECT_EQ(design.at("panel").at("id"), kPanel1.id);
  ExpectRect(design.at("panel").at("rect"), kPanel1.rect);
  // The first pair is spelled out to fix the element type, to which the second pair's plain braces
  // then convert.
  for (const auto& [key, box] : {std::pair{"lengthsBox", kGroupBox3}, {"anglesBox", kGroupBox4}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(design.at(key).at("id"), box.id);
    ExpectRect(design.at(key).at("rect"), box.rect);
    ExpectText(design.at(key).at("caption"), box.caption);
  }
  EXPECT_EQ(design.at("button").at("id"), kBitBtn2.id);
  ExpectRect(design.at("button").at("rect"), kBitBtn2.rect);
  ExpectText(design.at("button").at("start"), kBitBtn2.startCaption);
  ExpectText(design.at("button").at("stop"), kBitBtn2.stopCaption);
}

TEST_F(DesignJsonTest, FieldsCarryTheirCaptionRuleAndStartValues) {
  EXPECT_EQ(design.at("fieldSize"), json({kFieldWidth, kFieldHeight}));
  const json& fields = design.at("fields");
  ASSERT_EQ(fields.size(), std::size(kFieldDesigns));
  for (std::size_t i = 0; i < std::size(kFieldDesigns); ++i) {
    const FieldDesign& d = kFieldDesigns[i];
    const json& f = fields[i];
    SCOPED_TRACE(d.id);
    EXPECT_EQ(f.at("id"), d.id);
    EXPECT_EQ(f.at("field"), static_cast<int>(d.field));
    EXPECT_EQ(f.at("x"), d.x);
    EXPECT_EQ(f.at("y"), d.y);
    EXPECT_EQ(f.at("captionId"), d.captionId);
    EXPECT_EQ(f.at("captionX"), d.captionX);
    EXPECT_EQ(f.at("captionY"), d.captionY);
    // The caption is derived, not stored in the field's design: the parameter name "L1" gives
    // "L1=".
    EXPECT_EQ(f.at("caption"), std::string(Parameter(d.field).name) + "=");
    EXPECT_EQ(f.at("value"), Parameter(d.field).designValue);
    EXPECT_EQ(f.at("name"), Parameter(d.field).name);
  }
  // Literal captions, because the loop takes its expected names from the same table throughout and
  // could not notice a wrong name or order there.
  EXPECT_EQ(fields[0].at("caption"), "L1=");
  EXPECT_EQ(fields[4].at("caption"), "a1=");
  const json& scale = design.at("scaleField");
  EXPECT_EQ(scale.at("id"), kSpinEdit26.id);
  EXPECT_EQ(scale.at("x"), kSpinEdit26.x);
  EXPECT_EQ(scale.at("y"), kSpinEdit26.y);
  EXPECT_EQ(scale.at("value"), kDesignViewScale);
}

TEST_F(DesignJsonTest, ValuesAreInLabelOrderWithCaptionsFromTheirNames) {
  const json& values = design.at("values");
  ASSERT_EQ(values.size(), std::size(kValueLabels));
  for (std::size_t i = 0; i < std::size(kValueDesigns); ++i) {
    const ValueDesign& d = kValueDesigns[i];
    const json& v = values[i];
    SCOPED_TRACE(d.id);
    // Position i stands for the same value in the labels, the designs and the JSON, so reordering
    // one of them alone breaks the match.
    EXPECT_EQ(v.at("value"), static_cast<int>(kValueLabels[i]));
    EXPECT_EQ(v.at("captionId"), d.captionId);
    EXPECT_EQ(v.at("caption"), std::string(Value(kValueLabels[i]).name) + ":");
    EXPECT_EQ(v.at("text"), Value(kValueLabels[i]).name);
    EXPECT_EQ(v.at("id"), d.id);
    EXPECT_EQ(v.at("captionX"), d.captionX);
    EXPECT_EQ(v.at("x"), d.x);
    EXPECT_EQ(v.at("y"), d.y);
  }
  // Using the enumerator as an index also requires the labels to be listed in enumerator order.
  EXPECT_EQ(values[static_cast<std::size_t>(ValueLabel::Fi)].at("caption"), "Fi:");
  EXPECT_EQ(values[static_cast<std::size_t>(ValueLabel::Lt)].at("caption"), "Lt:");
}

}  // namespace
}  // namespace trimbol::form
