// A fixture with a folder of its own for each test, removed after it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trimbol::testing_folder {

class TempFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    char dirTemplate[] = "/tmp/trimbol-test-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir_ = dirTemplate;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // The names in the folder, hidden ones too.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  bool Empty() const { return std::filesystem::is_empty(dir_); }

  std::string dir_;
};

}  // namespace trimbol::testing_folder
