// Long random runs of adds, updates and deletes against a plain model of
// the records, with groups so small that splits and dropped groups happen
// all the time. After every step the files are read back from disk with a
// reader of this test's own and compared with the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "shared/views/view_recovery.h"
#include "view_fixture.h"

namespace zel {
namespace {

using Record = std::vector<std::string>;  // one value per field, full length

struct Config {
  const char* name;
  std::vector<FieldDef> fields;
  int block_words;
  int capacity;
  unsigned seed;
  int steps;
  int peak;                  // the file grows to about this many records, then shrinks
  std::string key_alphabet;  // keys are drawn from it ...
  std::string key_prefix;    // ... after one of these first characters ("" = none)
};

void PrintTo(const Config& c, std::ostream* os) { *os << c.name; }

std::string draw(std::mt19937& rng, const std::string& alphabet, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += alphabet[rng() % alphabet.size()];
  return s;
}

class Model {
 public:
  Model(const Config& c, ViewFixture& fx) : c_(c), fx_(fx), rng_(c.seed) {}

  Record random_record() {
    Record r;
    for (std::size_t f = 0; f < c_.fields.size(); ++f) r.push_back(random_value(f));
    return r;
  }
  std::string random_value(std::size_t f) {
    const int len = c_.fields[f].len;
    if (f > 0) return draw(rng_, "0123456789XYZ ", len);
    if (c_.key_prefix.empty()) return draw(rng_, c_.key_alphabet, len);
    // Long keys that share their first 9 characters in bunches.
    std::string k = "ABCDEFGH";
    k += c_.key_prefix[rng_() % c_.key_prefix.size()];
    return k + draw(rng_, c_.key_alphabet, len - 9);
  }

  std::string index_text(const Record& r) const {
    std::string t;
    for (std::size_t f = 0; f < r.size(); ++f)
      if (c_.fields[f].indexed) t += r[f];
    return t;
  }
  std::string data(const Record& r) const {
    std::string t;
    for (const auto& v : r) t += v;
    return t;
  }
  std::string line(const char* code, int id, const Record& r) const {
    return code + int_print(id) + index_text(r);
  }

  void add() {
    Record r = random_record();
    ASSERT_TRUE(fx_.add(r));
    recs_.push_back(r);
    log_.push_back(line("AD", size(), r));
  }

  void change() {
    const int id = pick();
    Record r = recs_[static_cast<std::size_t>(id - 1)];
    switch (rng_() % 5) {
      case 0: r[0] = random_value(0); break;  // the key
      case 4:  // the key to the lowest or the highest one: the first or the last group
        if (c_.key_prefix.empty()) {
          const char edge = rng_() % 2 ? c_.key_alphabet.front() : c_.key_alphabet.back();
          r[0] = std::string(static_cast<std::size_t>(c_.fields[0].len), edge);
        }
        break;
      case 1:                                   // every field
        r = random_record();
        break;
      case 2:  // one field other than the key
        if (r.size() > 1) {
          const std::size_t f = 1 + rng_() % (r.size() - 1);
          r[f] = random_value(f);
        }
        break;
      default: break;  // nothing at all
    }
    const Record& before = recs_[static_cast<std::size_t>(id - 1)];
    if (index_text(r) != index_text(before)) {
      log_.push_back(line("UP", id, before));
      log_.push_back(line("UP", id, r));
    }
    ASSERT_TRUE(fx_.change(id, r));
    recs_[static_cast<std::size_t>(id - 1)] = r;
  }

  void remove() {
    // The lowest and the highest id as often as all others together.
    const unsigned edge = rng_() % 4;
    const int id = edge == 0 ? 1 : edge == 1 ? size() : pick();
    const int top = size();
    log_.push_back(line("DE", id, recs_[static_cast<std::size_t>(id - 1)]));
    if (id != top) {
      log_.push_back(line("IN", top, recs_.back()));
      log_.push_back(line("IN", id, recs_.back()));
      recs_[static_cast<std::size_t>(id - 1)] = recs_.back();
    }
    recs_.pop_back();
    ASSERT_TRUE(fx_.remove(id));
  }

  // One random step; the file grows towards the peak and then empties.
  void step() {
    if (size() == 0) growing_ = true;
    if (size() >= c_.peak) growing_ = false;
    const unsigned roll = rng_() % 10;
    if (size() == 0 || (growing_ ? roll < 5 : roll < 2))
      add();
    else if (roll < 7)
      remove();
    else
      change();
    const unsigned extra = rng_() % 40;
    if (extra == 0) {
      restart_session();
    } else if (extra < 4) {
      fx_.start_program();
    } else if (extra < 9) {
      ASSERT_TRUE(fx_.files->write_back_group());
    }
  }

  // Everything written back, the files closed, and the view opened again
  // from its control file, as a new session does.
  void restart_session() {
    ASSERT_TRUE(fx_.save());
    CommonState& st = fx_.st();
    fx_.host().files().close_all();
    st.group_tab.clear();
    st.group_key.clear();
    st.entry_id.clear();
    st.entry_text.clear();
    fx_.read_header();
    if (st.next_id > 1) {
      // The opening check takes the files as they are: no rebuild writes them.
      const std::string ind = fx_.file("CUST.IND"), ctl = fx_.file("CUST.CTL");
      ASSERT_TRUE(check_view_index(fx_.host()));
      ASSERT_EQ(fx_.file("CUST.CTL"), ctl) << "the opening check rebuilt a sound index";
      ASSERT_EQ(fx_.file("CUST.IND"), ind);
    }
    fx_.open();
    if (st.next_id > 1) {
      ASSERT_TRUE(fx_.files->read_group_table());
    }
    log_.clear();
  }

  void check() const;

  int size() const { return static_cast<int>(recs_.size()); }

 private:
  int pick() { return 1 + static_cast<int>(rng_() % recs_.size()); }

  const Config& c_;
  ViewFixture& fx_;
  std::mt19937 rng_;
  std::vector<Record> recs_;  // record id - 1
  std::vector<std::string> log_;  // the lines the log holds since it was opened
  bool growing_ = true;
};

struct Row {
  int first, count, next;
  std::string key;
};

void Model::check() const {
  CommonState& st = fx_.st();
  const int n = size();
  ASSERT_EQ(st.last_id, n);
  ASSERT_EQ(st.next_id, n + 1);
  ASSERT_EQ(st.record_count, n);
  ASSERT_TRUE(fx_.files->write_control_file());

  // The control file: the header line, then the group lines of 120.
  const std::string ctl = fx_.file("CUST.CTL");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < ctl.size();) {
    const std::size_t end = ctl.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(ctl.substr(at, end - at));
    at = end + 2;
  }
  const int gc = n == 0 ? 0 : st.group_count;
  std::string header;
  for (int v : {st.key_len + 0, n, gc, c_.capacity, n + 1, n}) header += int_print(v);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines[0], header);
  ASSERT_EQ(static_cast<int>(lines.size()), 1 + (gc + 4) / 5);
  std::vector<Row> rows(1);
  for (int g = 1; g <= gc; ++g) {
    const std::string& l = lines[static_cast<std::size_t>(1 + (g - 1) / 5)];
    ASSERT_EQ(l.size(), 120u);
    const std::size_t p = static_cast<std::size_t>(24 * ((g - 1) % 5));
    rows.push_back({std::stoi(l.substr(p, 5)), std::stoi(l.substr(p + 5, 5)), std::stoi(l.substr(p + 10, 5)),
                    l.substr(p + 15, 9)});
  }

  // The index: follow the chain from group 1, reading the blocks from the
  // file (a changed group not yet written back is taken from memory).
  const IndexGeometry geo = fx_.files->geometry();
  const int bpg = (c_.capacity + geo.slots_per_block - 1) / geo.slots_per_block;
  const std::string ind = fx_.file("CUST.IND");
  const std::string dat = fx_.file("CUST.DAT");
  std::set<int> ids;
  std::vector<std::pair<int, int>> ranges;
  std::string previous_key;
  int visited = 0;
  for (int g = gc > 0 ? 1 : 0; g != 0; g = rows[static_cast<std::size_t>(g)].next) {
    ASSERT_LE(++visited, gc) << "the chain loops";
    const Row& r = rows[static_cast<std::size_t>(g)];
    ASSERT_GE(r.count, 1);
    ASSERT_LE(r.count, c_.capacity);
    ranges.push_back({r.first, r.first + bpg - 1});
    const bool in_memory = g == st.loaded_group && st.group_dirty == 1;
    std::string key;
    for (int i = 1; i <= r.count; ++i) {
      int id;
      std::string text;
      if (in_memory) {
        id = st.entry_id(i);
        text = st.entry_text(i);
      } else {
        const std::size_t at = static_cast<std::size_t>(r.first - 1 + (i - 1) / geo.slots_per_block) *
                                   static_cast<std::size_t>(geo.block_bytes) +
                               static_cast<std::size_t>(((i - 1) % geo.slots_per_block) * geo.slot_width);
        ASSERT_LE(at + static_cast<std::size_t>(geo.slot_width), ind.size());
        id = bytes_int16(std::string_view(ind).substr(at, 2));
        text = ind.substr(at + 2, static_cast<std::size_t>(geo.text_len));
        if (g == st.loaded_group) {
          ASSERT_EQ(id, st.entry_id(i)) << "a loaded group marked unchanged differs from its blocks";
          ASSERT_EQ(text, st.entry_text(i));
        }
      }
      ASSERT_GE(id, 1);
      ASSERT_LE(id, n);
      ASSERT_TRUE(ids.insert(id).second) << "id " << id << " twice";
      const Record& rec = recs_[static_cast<std::size_t>(id - 1)];
      ASSERT_EQ(text, index_text(rec)) << "entry of id " << id;
      const std::size_t at = static_cast<std::size_t>(id - 1) * static_cast<std::size_t>(st.dat_reclen);
      ASSERT_EQ(dat.substr(at, static_cast<std::size_t>(st.dat_reclen)), data(rec)) << "data record " << id;
      key = text.substr(0, static_cast<std::size_t>(st.key_len));
      ASSERT_GE(key, previous_key) << "keys out of order in group " << g;
      previous_key = key;
    }
    std::string gk = key.substr(0, std::min<std::size_t>(9, key.size()));
    gk.resize(9, ' ');
    ASSERT_EQ(r.key, gk) << "group key of group " << g;
  }
  ASSERT_EQ(visited, gc) << "the chain misses a group";
  ASSERT_EQ(static_cast<int>(ids.size()), n);
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t k = 1; k < ranges.size(); ++k)
    ASSERT_LT(ranges[k - 1].second, ranges[k].first) << "two groups share a block";

  // The log holds exactly the lines of the changes, in order.
  const std::string log = fx_.log();
  std::string expected;
  for (const auto& l : log_) expected += l + "\r\n";
  ASSERT_EQ(log, expected);
}

class RecordModel : public ::testing::TestWithParam<Config> {};

TEST_P(RecordModel, FilesAgreeWithTheModelAfterEveryStep) {
  const Config& c = GetParam();
  ViewFixture fx(c.fields, c.block_words, c.capacity);
  fx.open();
  Model m(c, fx);
  for (int step = 1; step <= c.steps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_NO_FATAL_FAILURE(m.step());
    ASSERT_NO_FATAL_FAILURE(m.check());
  }
  ASSERT_TRUE(fx.save());
  ASSERT_NO_FATAL_FAILURE(m.check());
}

INSTANTIATE_TEST_SUITE_P(
    Views, RecordModel,
    ::testing::Values(
        // Two-letter keys with many equal ones; odd capacity; two entries a block.
        Config{"ShortKeys", {{2, true}, {3, true}, {5, false}}, 8, 5, 11, 1500, 45, "ABCD", ""},
        // Keys of 11 that share their first 9 characters: group keys alone
        // cannot place them.
        Config{"LongKeys", {{11, true}, {2, false}, {3, true}}, 16, 4, 23, 1500, 40, "ABC", "IJ"},
        // Blocks with room left after their last slot; capacity 10.
        Config{"WideBlocks", {{3, true}, {4, true}, {2, false}}, 19, 10, 37, 1500, 90, "ABCDEFGH", ""},
        // Groups of two, one entry a block: every split leaves groups of one,
        // and equal keys lie across group boundaries.
        Config{"CapacityTwo", {{3, true}, {2, false}}, 3, 2, 41, 1500, 30, "AB", ""},
        // Keys of blanks and letters (all blanks too), some with bytes
        // above 127: the group keys keep their blanks.
        Config{"KeysWithBlanks", {{4, true}, {2, false}}, 8, 4, 61, 1000, 40, " A\xe9", ""},
        // Every key equal: placing and renumbering rely on ids alone.
        Config{"AllKeysEqual", {{2, true}, {3, true}, {1, false}}, 5, 3, 53, 1000, 25, "K", ""}),
    [](const ::testing::TestParamInfo<Config>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zel
