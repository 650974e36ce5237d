// A change of a view's layout on a copy of the demo home: every record is
// rewritten into the new layout with its values carried by field (a
// lengthened field padded, a shortened one cut, a new one blank, a moved
// one found by its label), the view and its alternate's own index pass the
// check; a disk that fills at any step leaves every file as it was.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <map>

#include "monkey/view_check.h"
#include "outside/pack/csv.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "outside/tools/layout_change.h"
#include "platform/file_faults.h"
#include "pack/zel_job.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The records of a view in key order, each field by its name.
std::vector<std::map<std::string, std::string>> records_of(const fs::path& home, const std::string& view) {
  PackHost pack(home);
  std::string csv;
  export_job(pack, ExportRequest{view, {}, ExportFormat::csv, {}}, [&](std::string_view s) {
    csv += s;
    return true;
  });
  std::vector<std::map<std::string, std::string>> out;
  std::vector<std::string> names;
  std::size_t at = 0;
  for (bool header = true; at < csv.size(); header = false) {
    const std::size_t end = csv.find('\n', at);
    std::string line = csv.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end == std::string::npos ? csv.size() : end + 1;
    std::vector<std::string> cells;
    for (std::size_t c = 0;;) {
      const std::size_t comma = line.find(',', c);
      cells.push_back(line.substr(c, comma == std::string::npos ? std::string::npos : comma - c));
      if (comma == std::string::npos) break;
      c = comma + 1;
    }
    if (header) {
      names = cells;
      continue;
    }
    std::map<std::string, std::string> r;
    for (std::size_t i = 0; i < cells.size() && i < names.size(); ++i) r[names[i]] = cells[i];
    out.push_back(r);
  }
  return out;
}

PaintedField* field_labelled(std::vector<PaintedField>& fields, const std::string& start) {
  for (PaintedField& f : fields)
    if (f.label.rfind(start, 0) == 0) return &f;
  return nullptr;
}

// CUST with a longer name and city, a shorter phone, the rating moved down to a row
// of its own and a new field NOTES.
LayoutChange cust_change(Host& host) {
  LayoutChange c;
  c.drive = 'B';
  c.name = "CUST";
  EXPECT_TRUE(read_old_layout(host, c));
  c.fresh = c.old_fields;
  field_labelled(c.fresh, "NAME:")->length = 30;
  field_labelled(c.fresh, "PHONE:")->length = 8;
  field_labelled(c.fresh, "CITY:")->length = 18;  // the key of CUSTCITY's own index
  PaintedField rating = *field_labelled(c.fresh, "RATING");
  c.fresh.erase(c.fresh.begin() + (field_labelled(c.fresh, "RATING") - c.fresh.data()));
  PaintedField notes;
  notes.row = 15;
  notes.column = 4;
  notes.label = "NOTES:        ";
  notes.length = 20;
  c.fresh.push_back(notes);
  rating.row = 17;
  rating.column = 10;
  rating.indexed = false;
  c.fresh.push_back(rating);
  for (PaintedField& f : c.fresh) f.mask.clear(), f.stmt.clear(), f.indexed = false;  // as painted: settings carried
  c.source = match_fields(c.old_fields, c.fresh);
  carry_settings(c);
  return c;
}

std::vector<std::string> leftovers(const fs::path& home) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(home / "B")) {
    const std::string n = e.path().filename().string();
    if (n[0] == '$' || n[0] == '~' || n.find('$') != std::string::npos) out.push_back(n);
  }
  return out;
}

TEST(LayoutChange, EveryRecordKeepsItsValuesInTheNewLayout) {
  DemoHome h;
  const auto before = records_of(h.home(), "CUST");
  ASSERT_GT(before.size(), 5u);
  PackHost pack(h.home());
  LayoutChange c = cust_change(pack.host());
  // Each field carries on its own: the moved rating by its label, the
  // others by their place; NOTES is new.
  EXPECT_EQ(c.old_fields[static_cast<std::size_t>(c.source.back())].label, "RATING (A/B/C): ");
  EXPECT_EQ(c.fresh.back().mask, "$A");
  EXPECT_EQ(c.fresh.back().stmt, "A/B/C");
  EXPECT_EQ(c.source[c.source.size() - 2], -1);
  EXPECT_TRUE(record_layout_changes(c));

  RewriteCount count;
  ASSERT_TRUE(count_rewrite(pack.host(), c, count));
  EXPECT_EQ(count.records, static_cast<long>(before.size()));
  long long_phones = 0;
  for (const auto& r : before) long_phones += r.at("PHONE").size() > 8;
  EXPECT_EQ(count.cut, long_phones);
  EXPECT_GT(long_phones, 0);

  ASSERT_TRUE(rewrite_view_layout(pack.host(), c)) << pack.take_messages().back();
  const auto after = records_of(h.home(), "CUST");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    for (const auto& [name, value] : before[i]) {
      std::string want = name == "PHONE" ? value.substr(0, 8) : value;
      want.erase(want.find_last_not_of(' ') + 1);
      EXPECT_EQ(after[i].at(name), want) << name;
    }
    EXPECT_EQ(after[i].at("NOTES"), "");
  }
  EXPECT_TRUE(view_problems(h.home(), "CUST").empty()) << view_problems(h.home(), "CUST").front();
  const auto alt = alternate_index_problems(h.home(), "CUST", "CUSTCITY");
  EXPECT_TRUE(alt.empty()) << alt.front();
  EXPECT_TRUE(leftovers(h.home()).empty()) << leftovers(h.home()).front();
  // The record is longer by the name's 6, the city's 2 and the notes' 20,
  // shorter by the phone's 4.
  EXPECT_EQ(fs::file_size(h.home() / "B" / "CUST.DAT"), before.size() * (104 + 6 + 2 - 4 + 20));
}

TEST(LayoutChange, FieldsKeepTheirIdentityAndComputeStatementsFollowThem) {
  const auto field = [](int row, int column, const char* label, int length, const char* stmt = "") {
    PaintedField f;
    f.row = row;
    f.column = column;
    f.label = label;
    f.length = length;
    f.stmt = stmt;
    f.mask = length > 0 ? class_mask('N', length) : "";
    return f;
  };
  LayoutChange c;
  c.old_fields = {field(3, 4, "QTY: ", 4), field(4, 4, "PRICE: ", 6), field(5, 4, "AMOUNT: ", 8, "COMPUTE #1*#2"),
                  field(7, 4, "NOTE: ", 10)};
  // PRICE moved up above QTY by its label, QTY where it was, NOTE gone,
  // AMOUNT lengthened in its place, a new field DISCOUNT.
  c.fresh = {field(2, 10, "PRICE: ", 6), field(3, 4, "QTY: ", 4), field(5, 4, "AMOUNT: ", 10),
             field(6, 4, "DISCOUNT: ", 3)};
  for (PaintedField& f : c.fresh) f.stmt.clear();
  c.source = match_fields(c.old_fields, c.fresh);
  EXPECT_EQ(c.source, (std::vector<int>{1, 0, 2, -1}));
  carry_settings(c);
  EXPECT_EQ(c.fresh[2].stmt, "COMPUTE #2*#1");
  EXPECT_EQ(c.fresh[2].mask, class_mask('N', 10));  // the mask fitted to the new length
  EXPECT_TRUE(record_layout_changes(c));

  // A statement that names a field no longer there names field 0, which the
  // examination refuses, rather than another field.
  LayoutChange gone = c;
  gone.fresh = {field(5, 4, "AMOUNT: ", 8), field(3, 4, "QTY: ", 4)};
  gone.source = match_fields(c.old_fields, gone.fresh);
  carry_settings(gone);
  EXPECT_EQ(gone.fresh[0].stmt, "COMPUTE #2*#0");

  // The same fields in the same places: nothing to rewrite.
  LayoutChange same = c;
  same.fresh = c.old_fields;
  same.source = match_fields(c.old_fields, same.fresh);
  EXPECT_FALSE(record_layout_changes(same));
}

TEST(LayoutChange, ALabelOrHeadingMovedRewritesTheScreenFileAlone) {
  DemoHome h;
  const auto before = records_of(h.home(), "CUST");
  const std::string dat = read_all(h.home() / "B" / "CUST.DAT"), ind = read_all(h.home() / "B" / "CUST.IND");
  PackHost pack(h.home());
  LayoutChange c;
  c.name = "CUST";
  ASSERT_TRUE(read_old_layout(pack.host(), c));
  c.fresh = c.old_fields;
  field_labelled(c.fresh, "STREET:")->label = "ADDRESS:      ";  // the input area where it was
  PaintedField* heading = field_labelled(c.fresh, "*** CUSTOMERS");
  heading->row = 15;
  heading->column = 30;
  c.source = match_fields(c.old_fields, c.fresh);
  carry_settings(c);
  EXPECT_FALSE(record_layout_changes(c));
  ASSERT_TRUE(rewrite_screen_file(pack.host(), c));
  EXPECT_EQ(read_all(h.home() / "B" / "CUST.DAT"), dat);
  EXPECT_EQ(read_all(h.home() / "B" / "CUST.IND"), ind);
  EXPECT_NE(read_all(h.home() / "B" / "CUST.SCR").find("15,30,0,0,0,2,0,0,0,0,0,0,0,0,0,0,\"*** CUSTOMERS ***\""),
            std::string::npos);
  const auto after = records_of(h.home(), "CUST");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[3].at("ADDRESS"), before[3].at("STREET"));
  EXPECT_TRUE(view_problems(h.home(), "CUST").empty());
  EXPECT_TRUE(leftovers(h.home()).empty());
}

TEST(LayoutChange, IsRefusedWhenTheFilesAreDamagedOrAnAlternateNoLongerFits) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&, LayoutChange&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"a data file cut short",
       [](const fs::path& home, LayoutChange&) { fs::resize_file(home / "B" / "CUST.DAT", fs::file_size(home / "B" / "CUST.DAT") - 7); },
       "261-THE FILES OF B:CUST ARE DAMAGED"},
      {"an index entry spoilt",
       [](const fs::path& home, LayoutChange&) {
         std::fstream f(home / "B" / "CUST.IND", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4);
         f.write("ZZZZ", 4);
       },
       "261-THE FILES OF B:CUST ARE DAMAGED"},
      {"CITY no longer indexed, which CUSTCITY is keyed on",
       [](const fs::path&, LayoutChange& c) { field_labelled(c.fresh, "CITY:")->indexed = false; },
       "264-ALTERNATE B:CUSTCITY DOES NOT FIT THE NEW LAYOUT; NOTHING WAS CHANGED"},
      {"CITY removed, which CUSTALT shows",
       [](const fs::path&, LayoutChange& c) {
         for (std::size_t i = 0; i < c.fresh.size(); ++i)
           if (c.fresh[i].label.rfind("CITY:", 0) == 0) {
             c.fresh.erase(c.fresh.begin() + static_cast<long>(i));
             c.source.erase(c.source.begin() + static_cast<long>(i));
             break;
           }
       },
       "264-B:CUSTALT WOULD LOSE ITS FIELD CITY:"},
      {"PHONE relabelled, which both alternates show",
       [](const fs::path&, LayoutChange& c) { field_labelled(c.fresh, "PHONE:")->label = "TELEPHONE:    "; },
       "264-B:CUSTALT WOULD LOSE ITS FIELD PHONE:"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DemoHome h;
    PackHost pack(h.home());
    LayoutChange c = cust_change(pack.host());
    k.spoil(h.home(), c);
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(h.home() / "B")) before[e.path().filename().string()] = read_all(e.path());
    EXPECT_FALSE(rewrite_view_layout(pack.host(), c));
    const std::vector<std::string> shown = pack.take_messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind(k.message, 0), 0u) << shown.back();
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(h.home() / "B")) after[e.path().filename().string()] = read_all(e.path());
    EXPECT_TRUE(after == before);
  }
}

enum class Strike { disk_full, kill };

// The layout change with every file operation failing in turn (a full
// disk) or with zel killed after each (every operation after it fails):
// afterwards, and after the next opening of the view, CUST is as it was
// byte for byte or wholly in the new layout; both pass the check.
void every_operation(Strike strike) {
  const std::vector<std::string> files = {"B/CUST.DAT", "B/CUST.IND", "B/CUST.CTL", "B/CUST.SCR",
                                          "B/CUSTCITY.INS", "B/CUSTCITY.CTS", "C/SCREEN.ADM"};
  std::vector<std::map<std::string, std::string>> old_records, new_records;
  {
    DemoHome h;
    old_records = records_of(h.home(), "CUST");
    PackHost pack(h.home());
    ASSERT_TRUE(rewrite_view_layout(pack.host(), cust_change(pack.host())));
    new_records = records_of(h.home(), "CUST");
  }
  long kept = 0, changed = 0;
  bool struck = true;
  for (long n = 1; struck && n < 2000; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n));
    DemoHome h;
    std::map<std::string, std::string> before;
    for (const std::string& f : files) before[f] = read_all(h.home() / f);
    CountedFaults faults;
    if (strike == Strike::disk_full) faults.fail_at(n, ENOSPC);
    else faults.kill_after(n - 1);
    bool ok = false;
    {
      PackHost pack(h.home());
      LayoutChange c = cust_change(pack.host());
      pack.files().set_faults(&faults);
      ok = rewrite_view_layout(pack.host(), c);
      pack.files().set_faults(nullptr);
      struck = faults.struck();
    }
    if (strike == Strike::disk_full && !ok) {
      for (const std::string& f : files) EXPECT_EQ(read_all(h.home() / f), before[f]) << f;
      EXPECT_TRUE(leftovers(h.home()).empty()) << leftovers(h.home()).front();
    }
    // The next opening finishes or forgets what was left.
    std::vector<std::map<std::string, std::string>> now;
    try {
      now = records_of(h.home(), "CUST");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the view does not open: " << e.what();
      continue;
      continue;
    }
    if (now == old_records) {
      ++kept;
      for (const std::string& f : files) EXPECT_EQ(read_all(h.home() / f), before[f]) << f;
    } else {
      ++changed;
      EXPECT_TRUE(now == new_records) << "neither the old records nor the new";
    }
    for (const std::string& left : leftovers(h.home())) EXPECT_NE(left[0], '~') << left;
    EXPECT_FALSE(fs::exists(h.home() / "B" / "CUST.NEW"));
    const auto problems = view_problems(h.home(), "CUST");
    EXPECT_TRUE(problems.empty()) << problems.front();
    const auto alt = alternate_index_problems(h.home(), "CUST", "CUSTCITY");
    EXPECT_TRUE(alt.empty()) << alt.front();
  }
  EXPECT_GT(kept, 10);
  EXPECT_GT(changed, 0);
}

TEST(LayoutChange, ADiskThatFillsLeavesTheOldFilesByteForByte) { every_operation(Strike::disk_full); }

TEST(LayoutChange, AKilledRewriteLeavesTheOldSetOrTheNewWhole) { every_operation(Strike::kill); }

}  // namespace
}  // namespace zel
