// Resets the installer's state and serves a configuration file from memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "installer/core/kw_entry_owner.h"
#include "installer/core/kw_state.h"
#include "installer/core/kw_strings.h"

class KwFixture : public ::testing::Test {
 protected:
  using Profile = std::map<std::pair<std::string, std::string>, std::string>;

  void SetUp() override {
    KwResetState();
    KwResetPlatform();
    Current() = this;
    KwPlatform& p = KwPlatformHooks();
    p.read_profile = &ReadProfile;
    p.windows_folder = &WindowsFolder;
    p.read_uninstall_string = &ReadUninstall;
    p.read_entry = &ReadEntry;
    p.read_config_value = &ReadConfigValue;
  }
  void TearDown() override {
    KwResetPlatform();
    KwResetState();
    Current() = nullptr;
  }

  // Where links and mapped drives lead: each named prefix goes to its
  // final one. FinalThroughLinks serves the platform's final_path.
  struct Mapping {
    std::string named;
    std::string final_form;
  };
  static std::vector<Mapping>& Links() {
    static std::vector<Mapping> links;
    return links;
  }
  static int FinalThroughLinks(const char* path, char* out, std::size_t size) {
    std::string p = path;
    for (const Mapping& m : Links()) {
      if (p.size() >= m.named.size() &&
          KwSamePath(p.substr(0, m.named.size()).c_str(), m.named.c_str())) {
        p = m.final_form + p.substr(m.named.size());
        break;
      }
    }
    std::snprintf(out, size, "%s", p.c_str());
    return 1;
  }

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    profile_[{section, key}] = value;
  }

  // Shift-JIS lead bytes, for the double-byte paths.
  static int ShiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  }

  Profile profile_;
  std::string windows_ = "C:\\WINDOWS";
  bool registered_ = false;
  std::string uninstall_string_;
  // The uninstall entry Folder names, when there is one (entry_), and the
  // Title of each configuration file by path.
  bool entry_ = false;
  KwEntryFacts facts_;
  std::map<std::string, std::string> config_titles_;
  std::string config_folder_;  // the Folder of each of those configurations

 private:
  static KwFixture*& Current() {
    static KwFixture* current = nullptr;
    return current;
  }
  static void ReadProfile(const char* section, const char* key, char* out, std::size_t size) {
    auto it = Current()->profile_.find({section, key});
    std::string v = it == Current()->profile_.end() ? "" : it->second;
    std::snprintf(out, size, "%s", v.c_str());
  }
  static int ReadEntry(const char*, KwEntryFacts* facts) {
    if (!Current()->entry_) return 0;
    *facts = Current()->facts_;
    return 1;
  }
  static int ReadConfigValue(const char* path, const char* key, char* out, std::size_t size) {
    // Found as the file system finds names: in any case.
    for (const auto& c : Current()->config_titles_) {
      if (KwSamePath(c.first.c_str(), path)) {
        std::string folder = Current()->config_folder_;
        std::snprintf(out, size, "%s",
                      std::string(key) == "Folder" ? folder.c_str() : c.second.c_str());
        return out[0] != '\0' ? 1 : 0;
      }
    }
    return 0;
  }
  static int WindowsFolder(char* out, std::size_t size) {
    std::snprintf(out, size, "%s", Current()->windows_.c_str());
    return 1;
  }
  static int ReadUninstall(const char*, char* out, std::size_t size) {
    if (!Current()->registered_) return 0;
    std::snprintf(out, size, "%s", Current()->uninstall_string_.c_str());
    return 1;
  }
};
