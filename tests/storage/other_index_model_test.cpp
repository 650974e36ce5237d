// The model test of the other indexes of a data file: random adds, updates
// and deletes through CUST (keyed by customer number) and through its
// alternate screen CUSTCITY (keyed by city, with its own index), typed into
// zel as a person would. After every ended data entry, and after zel was
// killed in the middle of one, both indexes must hold exactly the records
// of the data file in their own key order, and the records must be those of
// the model.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "killed_zel.h"
#include "monkey/view_check.h"
#include "temp_home.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

using Model = std::map<std::string, std::string>;  // customer number -> city (16 characters)

constexpr int kRecordLength = 104;
const char* const kCities[] = {"ALBANY", "AUSTIN", "SALEM", "ZURICH", "BOSTON"};

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string city16(const std::string& city) { return city + std::string(16 - city.size(), ' '); }

// Customer number and city of every record of the data file.
Model stored(const fs::path& home) {
  const std::string dat = read_file(home / "B" / "CUST.DAT");
  const std::string ctl = read_file(home / "B" / "CUST.CTL");
  std::istringstream header(ctl);
  int key_len = 0, last_id = 0;
  header >> key_len >> last_id;
  Model m;
  for (int id = 1; id <= last_id && static_cast<std::size_t>(id * kRecordLength) <= dat.size(); ++id) {
    const std::string rec = dat.substr(static_cast<std::size_t>((id - 1) * kRecordLength), kRecordLength);
    m[rec.substr(0, 5)] = rec.substr(53, 16);
  }
  return m;
}

// The counters of a control file's header after the key length.
std::string counters(const fs::path& ctl) {
  const std::string text = read_file(ctl);
  const std::string header = text.substr(0, text.find('\r'));
  std::istringstream in(header);
  int key_len = 0, last_id = 0, groups = 0, capacity = 0, next_id = 0, count = 0;
  in >> key_len >> last_id >> groups >> capacity >> next_id >> count;
  return std::to_string(last_id) + " " + std::to_string(next_id) + " " + std::to_string(count);
}

// Each index is sound on its own, and both count the same records.
std::vector<std::string> problems(const fs::path& home) {
  std::vector<std::string> out = view_problems(home, "CUST");
  for (const std::string& p : alternate_index_problems(home, "CUST", "CUSTCITY")) out.push_back(p);
  const std::string master = counters(home / "B" / "CUST.CTL"), city = counters(home / "B" / "CUSTCITY.CTS");
  if (master != city) out.push_back("CUST counts " + master + ", CUSTCITY " + city);
  return out;
}

// Runs zel on the home with the keys to their end.
int run(const fs::path& dir, const std::string& keys) {
  std::ofstream(dir / "keys", std::ios::binary) << keys;
  const std::string cmd = std::string("'") + ZEL_BINARY + "' --home '" + (dir / "home").string() + "' --keys '" +
                          (dir / "keys").string() + "' --screen '" + (dir / "screen").string() + "' 2>/dev/null";
  return std::system(cmd.c_str());
}

// One session of random changes through one of the two screens; the model
// follows what the keys do.
class Changes {
 public:
  Changes(Model& model, std::mt19937& rng) : model_(model), rng_(rng) {}

  std::string session(bool through_city, int count) {
    std::string keys = std::string("DEMO{ENTER}1") + (through_city ? "custcity" : "cust") + "{ENTER}1";
    for (int n = 0; n < count; ++n) keys += through_city ? city_change() : master_change();
    return keys + "E{ENTER}";
  }
  // Adds through CUST only, each acknowledged by a snapshot.
  std::string adds(int count, std::vector<std::string>& added) {
    std::string keys = "DEMO{ENTER}1cust{ENTER}1";
    for (int n = 0; n < count; ++n) {
      const std::string no = new_number();
      added.push_back(no);
      keys += "A" + no + "{END}" + city16(kCities[n % 5]) + "{END}{F1}{SNAP}";
    }
    return keys + "E{ENTER}";
  }

 private:
  std::string new_number() { return std::to_string(50000 + next_++); }
  std::string any_city() { return city16(kCities[rng_() % 5]); }
  std::string existing() {
    auto it = model_.begin();
    std::advance(it, static_cast<long>(rng_() % model_.size()));
    return it->first;
  }

  std::string master_change() {
    const unsigned kind = rng_() % 3;
    if (kind == 0 || model_.size() < 5) {
      const std::string no = new_number(), city = any_city();
      model_[no] = city;
      return "A" + no + "{END}" + city + "{END}{F1}";
    }
    const std::string no = existing();
    if (kind == 1) {
      const std::string city = any_city();
      model_[no] = city;
      return "F" + no + "{ENTER}U{ENTER}{ENTER}{ENTER}" + city + "{END}";
    }
    model_.erase(no);
    own_city_.erase(no);
    return "F" + no + "{ENTER}DY";
  }

  // Records added through CUSTCITY get a city of their own, so that a find
  // by city finds exactly them.
  std::string city_change() {
    const unsigned kind = rng_() % 3;
    if (kind == 0 || own_city_.empty()) {
      const std::string no = new_number(), city = city16("Q" + no);
      model_[no] = city;
      own_city_[no] = city;
      return "A" + city + no + "{END}{F1}";
    }
    auto it = own_city_.begin();
    std::advance(it, static_cast<long>(rng_() % own_city_.size()));
    const std::string no = it->first, city = it->second;
    own_city_.erase(it);
    if (kind == 1) {
      const std::string moved = any_city();
      model_[no] = moved;
      return "F" + city + "{ENTER}U" + moved + "{END}";
    }
    model_.erase(no);
    return "F" + city + "{ENTER}DY";
  }

  Model& model_;
  std::mt19937& rng_;
  Model own_city_;
  int next_ = 0;
};

TEST(OtherIndexModel, BothIndexesHoldTheRecordsAfterEveryEndedDataEntry) {
  TempHome dir;
  fs::copy(ZEL_DEMO_DIR, dir.path() / "home", fs::copy_options::recursive);
  const fs::path home = dir.path() / "home";
  ASSERT_EQ(problems(home), std::vector<std::string>{});
  Model model = stored(home);
  const Model demo = model;
  std::mt19937 rng(5);
  Changes changes(model, rng);
  int moved_by_city = 0;
  for (int session = 0; session < 8; ++session) {
    const bool through_city = session % 2 == 1;
    run(dir.path(), changes.session(through_city, 6));
    const std::string what = "session " + std::to_string(session) + (through_city ? " through CUSTCITY" : " through CUST");
    EXPECT_EQ(problems(home), std::vector<std::string>{}) << what << "\n" << read_file(dir.path() / "screen");
    EXPECT_EQ(stored(home), model) << what << "\n" << read_file(dir.path() / "screen");
    EXPECT_FALSE(fs::exists(home / "B" / "CUSTCITY.RBD")) << what;
    for (const auto& [no, city] : stored(home)) moved_by_city += city[0] == 'Q' ? 1 : 0;
  }
  // The sessions did change the file, through both screens.
  EXPECT_NE(stored(home), demo);
  EXPECT_GT(moved_by_city, 0);
}

TEST(OtherIndexModel, AKillInTheMiddleOfDataEntryReachesTheOtherIndexAtTheNextOpening) {
  std::mt19937 rng(23);
  int behind = 0;  // rounds whose city index missed records after the kill
  for (int round = 0; round < 4; ++round) {
    TempHome dir;
    fs::copy(ZEL_DEMO_DIR, dir.path() / "home", fs::copy_options::recursive);
    const fs::path home = dir.path() / "home";
    Model model = stored(home);
    Changes changes(model, rng);
    std::vector<std::string> added;
    std::ofstream(dir.path() / "keys", std::ios::binary) << changes.adds(8, added);
    const std::string pipe = (dir.path() / "screens").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int wanted = 1 + static_cast<int>(rng() % 7);
    const pid_t pid = start_zel(home, dir.path() / "keys", pipe);
    const int acknowledged = kill_after_screens(pid, pipe, wanted);
    const std::string what = "killed after " + std::to_string(acknowledged) + " adds";
    // The next opening of the city screen (a note to read after each of
    // the notes the recovery and the rebuild show) brings both up to date.
    fs::remove(pipe);
    behind += counters(home / "B" / "CUSTCITY.CTS") != counters(home / "B" / "CUST.CTL") ||
              fs::exists(home / "B" / "CUST.JNL");
    run(dir.path(), "DEMO{ENTER}1cust{ENTER}{ENTER}{ENTER}{ENTER}");
    EXPECT_EQ(problems(home), std::vector<std::string>{}) << what << "\n" << read_file(dir.path() / "screen");
    const Model now = stored(home);
    for (int n = 0; n < acknowledged; ++n) EXPECT_EQ(now.count(added[static_cast<std::size_t>(n)]), 1u) << what;
    EXPECT_FALSE(fs::exists(home / "B" / "CUSTCITY.RBD")) << what;
  }
  EXPECT_GT(behind, 0);
}

}  // namespace
}  // namespace zel
