// Bringing the other indexes of CUST up to date after data entry when
// something is wrong: a garbled log, a truncated index of the alternate, a
// screen registered for the data file that is not an alternate of it, an
// index that cannot be written. Each has its message; no index is written
// from a garbled line, and an index that could not be brought up to date
// refuses data entry through it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/views/index_update.h"
#include "monkey/view_check.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "storage_session.h"
#include "temp_home.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

bool shown(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& r : rows)
    if (r.find(text) != std::string::npos) return true;
  return false;
}

struct Case {
  const char* name;
  // What goes wrong after two adds through CUST, before the log is replayed.
  void (*spoil)(const fs::path& home, const std::string& log);
  const char* message;  // shown while the other indexes are brought up to date
  bool rebuilt;         // the city index is built again from the data file
};

void garble(const fs::path& home, const std::string& log) {
  // The first line loses its id: nothing of the log may be replayed.
  std::ofstream(home / "C" / "LOGFILE.LOG", std::ios::binary) << "AD X" + log.substr(4);
}
void truncate_index(const fs::path& home, const std::string&) {
  fs::resize_file(home / "B" / "CUSTCITY.INS", fs::file_size(home / "B" / "CUSTCITY.INS") / 2 + 7);
}
void register_stranger(const fs::path& home, const std::string&) {
  // A screen of CUST whose first field is no indexed field of CUST.
  fs::copy_file(home / "B" / "CUST.SCR", home / "B" / "STRANGE.SCR");
  std::string scr = file_bytes(home / "B" / "STRANGE.SCR");
  scr.replace(scr.find("CUSTOMER NO.: "), 14, "STRANGER NO.: ");
  std::ofstream(home / "B" / "STRANGE.SCR", std::ios::binary) << scr;
  AdmRecord r{"B:CUST", "B:STRANGE", "DEMO", "AL", "STRANGER NO.", int16_bytes(5), "NOT AN ALTERNATE"};
  std::ofstream(home / "C" / "SCREEN.ADM", std::ios::binary | std::ios::app) << untie_adm_record(r);
}
void block_index(const fs::path& home, const std::string&) {
  // The new index is written beside the old one: a directory of that name
  // makes every write of the city index fail.
  fs::create_directory(home / "B" / "CUSTCITY.INS$");
}

TEST(OtherIndexFaults, EachHasItsMessageAndNoIndexIsWrittenFromAGarbledLine) {
  const Case cases[] = {
      {"a sound log", [](const fs::path&, const std::string&) {}, "", false},
      {"a garbled log line", garble, "53-C:LOGFILE LINE 1 IS GARBLED", true},
      {"a truncated city index", truncate_index, "61-NOTE: INDEX OF B:CUSTCITY REBUILT FROM ITS DATA FILE", true},
      {"a screen that is not an alternate", register_stranger, "54-SCREEN B:STRANGE IS NOT AN 'ALTERNATE' OF B:CUST",
       false},
      {"an index that cannot be written", block_index, "55-B:CUSTCITY.INS CANNOT BE UPDATED, PLEASE RE-BUILD", false},
  };
  for (const Case& c : cases) {
    TempHome dir;
    const fs::path home = dir.path() / "home";
    fs::copy(ZEL_DEMO_DIR, home, fs::copy_options::recursive);
    StorageSession s(home);
    ASSERT_TRUE(s.open(40)) << c.name;
    ASSERT_TRUE(s.add("40001", "AARDVARK") && s.add("40002", "ZWOLLE")) << c.name;
    ASSERT_TRUE(s.end_entry()) << c.name;
    s.files().close(view_slot::kLog);
    c.spoil(home, file_bytes(home / "C" / "LOGFILE.LOG"));
    update_other_indexes(s.host(), true);
    if (*c.message) {
      EXPECT_TRUE(shown(s.shown(), c.message)) << c.name << ": " << (s.shown().empty() ? "" : s.shown().back());
    }
    EXPECT_EQ(shown(s.shown(), "61-NOTE: INDEX OF B:CUSTCITY REBUILT"), c.rebuilt) << c.name;
    EXPECT_EQ(file_bytes(home / "C" / "LOGFILE.LOG"), "") << c.name << ": the log is replayed";
    EXPECT_EQ(view_problems(home, "CUST"), std::vector<std::string>{}) << c.name;
    if (std::string(c.name) == "an index that cannot be written") {
      // The city index keeps its mark: data entry through it is refused
      // until it can be rebuilt.
      EXPECT_TRUE(fs::exists(home / "B" / "CUSTCITY.RBD"));
      CommonState& st = s.st();
      st.ind_name = "B:CUSTCITY.INS";
      st.ctl_name = "B:CUSTCITY.CTS";
      st.key_field = 5;
      st.key_len = 16;
      EXPECT_FALSE(own_index_sound(s.host()));
      fs::remove(home / "B" / "CUSTCITY.INS$");
      EXPECT_TRUE(own_index_sound(s.host()));
      EXPECT_FALSE(fs::exists(home / "B" / "CUSTCITY.RBD"));
      continue;
    }
    EXPECT_EQ(alternate_index_problems(home, "CUST", "CUSTCITY"), std::vector<std::string>{}) << c.name;
    std::istringstream cts(file_bytes(home / "B" / "CUSTCITY.CTS"));
    int key_len = 0, last_id = 0, groups = 0, capacity = 0, next_id = 0, count = 0;
    cts >> key_len >> last_id >> groups >> capacity >> next_id >> count;
    EXPECT_EQ(key_len, 16) << c.name;
    EXPECT_EQ(last_id, 32) << c.name;
    EXPECT_EQ(count, 32) << c.name;
  }
}

}  // namespace
}  // namespace zel
