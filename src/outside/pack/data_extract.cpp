// The data extract (declared in data_extract.h).

#include "outside/pack/data_extract.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "outside/pack/csv.h"
#include "outside/pack/pack_host.h"
#include "outside/tools/adm_file.h"
#include "outside/tools/painted_view.h"
#include "outside/tools/view_writer.h"
#include "outside/whole_file.h"
#include "platform/codepage.h"
#include "shared/state/common_state.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_recovery.h"

namespace zel {

namespace {

constexpr char kDrive = 'B';

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A field's value at its print length.
std::string at_width(const CommonState& st, const std::string& rec, int f) {
  std::string v = field_text(st, rec, f);
  // The print width is used when one is set, otherwise the field's own length. Shorter values are
  // padded with blanks and longer ones cut, so a field takes the same number of columns in every
  // record.
  const int w = st.field_width(f) > 0 ? st.field_width(f) : st.field_attr(attr::kLength, f);
  v.resize(static_cast<std::size_t>(w), ' ');
  return v;
}

// A value as CSV gives it: without the blanks that pad it (a number also
// without those that align it on the right).
std::string csv_text(const CommonState& st, int f, std::string v) {
  const auto last = v.find_last_not_of(' ');
  // A value of blanks only has no last character to keep and becomes empty.
  v.erase(last == std::string::npos ? 0 : last + 1);
  // For a numeric field "   42  " becomes 42, while a text field keeps its leading blanks, which
  // may be part of the value.
  if (is_numeric_class(st, first_mask_class(st, f))) v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size() : v.find_first_not_of(' '));
  return to_utf8(v);
}

// Writes `bytes` as `path`: into a file beside it, forced to the disk and
// renamed over it. False (errno kept) when any step fails; the file
// beside it is then removed.
bool write_beside(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces the old file in one step.
  const std::string tmp = path.string() + "$";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    // write may take only part of the bytes, so the loop goes on from done; a call interrupted by
    // a signal is simply repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // The data must be on the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  const int saved = errno;
  // close stands first in the condition so that the descriptor is released even after an earlier
  // failure.
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int e = errno ? errno : saved;
    ::unlink(tmp.c_str());
    // unlink may change errno, which the caller turns into its message, so the earlier value is
    // put back.
    errno = e;
  }
  return ok;
}

// The file's place in the home, refused when it would lie outside it.
std::filesystem::path place_in_home(const std::filesystem::path& home, const std::string& relative) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(home, ec);
  // Links in the existing part of the path are resolved here, so a folder link that leads out of
  // the home is noticed, which the text of the name alone cannot show.
  const fs::path target = fs::weakly_canonical(home / relative, ec);
  if (ec) throw JobError("402-" + relative + " CANNOT BE WRITTEN IN THE HOME");
  const auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  if (r != root.end() || t == target.end()) throw JobError("402-" + relative + " LIES OUTSIDE THE HOME");
  // The folder must exist already; none is created.
  if (!fs::is_directory(target.parent_path(), ec)) throw JobError("402-THERE IS NO FOLDER " + target.parent_path().filename().string() + " IN THE HOME");
  if (fs::is_directory(target, ec)) throw JobError("402-" + relative + " IS A FOLDER");
  return target;
}

long extract_to_file(PackHost& pack, const std::vector<SelectedRecord>& records, const std::vector<int>& fields,
                     const ExtractDestination& to) {
  const CommonState& st = pack.state();
  const std::filesystem::path path = place_in_home(pack.host().drives().home(), to.name);
  // The whole output is built in memory, so an error while the values are prepared leaves an
  // existing file as it was.
  std::string bytes;
  if (to.kind == ExtractKind::csv) {
    std::vector<std::string> row;
    // Only the CSV form begins with a row of field names.
    for (int f : fields) row.push_back(to_utf8(field_name(st, f)));
    bytes += csv_row(row);
    for (const SelectedRecord& r : records) {
      row.clear();
      for (int f : fields) row.push_back(csv_text(st, f, at_width(st, r.rec, f)));
      bytes += csv_row(row);
    }
  } else {
    for (const SelectedRecord& r : records) {
      std::string line;
      // The text form has no separators: fields of widths 5 and 8 start at columns 1 and 6 of
      // every line.
      for (int f : fields) line += at_width(st, r.rec, f);
      bytes += to_utf8(line) + "\r\n";
    }
  }
  if (!write_beside(path, bytes))
    throw JobError("403-CANNOT WRITE " + to.name + ": " + upper(std::strerror(errno)) + ", NOTHING WAS WRITTEN");
  return static_cast<long>(records.size());
}

// The fields of the new view, laid out on its screen row after row.
std::vector<PaintedField> new_view_fields(const CommonState& st, const std::vector<int>& fields) {
  std::vector<PaintedField> out;
  const int first_col = st.win_col + 1, last_col = st.scr_width - 1;
  int row = 3, col = first_col;
  for (int f : fields) {
    PaintedField p;
    p.label = field_name(st, f) + ": ";
    p.length = st.field_width(f) > 0 ? st.field_width(f) : st.field_attr(attr::kLength, f);
    // The mask is carried over only when the width used equals the field's own length; at another
    // print width the new field gets none.
    if (p.length == st.field_attr(attr::kLength, f)) p.mask = st.field_mask(f);
    // The first field alone is indexed, so the order in which the fields were chosen decides the
    // new view's key.
    p.indexed = out.empty();
    const int need = static_cast<int>(p.label.size()) + p.length;
    if (need > last_col - first_col + 1)
      throw JobError("404-FIELD " + field_name(st, f) + " IS TOO LONG FOR A VIEW'S SCREEN, USE NAME.CSV");
    // With win_col 1 and scr_width 80 the columns run from 2 to 79. Fields needing 30 columns
    // start at 2 and 34; a third would run from 66 to 95, so it goes to column 2 of the next row.
    if (col > first_col && col + need - 1 > last_col) {
      ++row;
      col = first_col;
    }
    p.row = row;
    p.column = col;
    col += need + 2;
    out.push_back(std::move(p));
  }
  return out;
}

// Every check of name, record length and layout comes before the first file is stored, so a
// refusal there leaves nothing to remove.
long extract_to_view(PackHost& pack, const std::vector<SelectedRecord>& records, const std::vector<int>& fields,
                     const std::string& name) {
  CommonState& st = pack.state();
  Host& host = pack.host();
  if (const auto why = view_name_problem(name)) throw JobError(*why);
  if (view_name_in_use(host, kDrive, name)) throw JobError("405-THE NAME " + name + " IS TAKEN ALREADY");
  long columns = 0;
  for (int f : fields) columns += st.field_width(f) > 0 ? st.field_width(f) : st.field_attr(attr::kLength, f);
  if (columns > kMostExtractColumns)
    throw JobError("40-RECORD LENGTH EXCEEDS 1580 COLUMNS BY " + std::to_string(columns - kMostExtractColumns));
  const std::vector<PaintedField> painted = new_view_fields(st, fields);
  if (const auto why = layout_problem(st, painted)) throw JobError(*why);
  // The values and the description are taken while the state still describes the source view;
  // read_view_screen below reads the new view's screen. The data is one run of fixed-width values
  // without line ends.
  std::string data;
  data.reserve(records.size() * static_cast<std::size_t>(columns));
  for (const SelectedRecord& r : records)
    for (int f : fields) data += at_width(st, r.rec, f);
  const std::string description = "EXTRACT OF " + without_extension(st.scr_name).substr(2);

  // The data and screen files, then the index and control file from them,
  // then the registration: until it is written the view does not exist.
  std::vector<std::string> written;
  // Deletes the files stored so far, drops the messages gathered and throws, so control never
  // comes back from a call to it.
  const auto undo = [&](const std::string& why) {
    for (const std::string& w : written) delete_file(host.drives(), name_in_data_dir(st, w));
    pack.take_messages();
    throw JobError(why);
  };
  const std::vector<std::string> names = view_file_names(kDrive, name);  // .DAT .IND .CTL .SCR
  const std::string screen = screen_file_text(screen_fields(painted));
  for (const std::string& stored : names) {
    // The index and control files start out empty.
    const std::string bytes = ends_with(stored, ".DAT") ? data : ends_with(stored, ".SCR") ? screen : std::string();
    if (write_whole_file(host, name_in_data_dir(st, stored), bytes) != FileError::none)
      undo("05-CANNOT STORE " + stored + ", NOTHING WAS EXTRACTED");
    written.push_back(stored);
  }
  // Kept from before read_view_screen, for the group capacity set below.
  const std::int16_t cfg_capacity = st.cfg_group_capacity;
  try {
    read_view_screen(pack, name);
  } catch (const JobError& e) {
    undo(e.what());
  }
  const auto n = static_cast<std::int16_t>(records.size());
  // The records count from 1 without gaps: three records give last_id 3, record_count 3 and
  // next_id 4.
  st.last_id = n;
  st.record_count = n;
  st.next_id = static_cast<std::int16_t>(n + 1);
  st.ctl_key_len = st.key_len;
  st.group_capacity = cfg_capacity > 1 ? cfg_capacity : 8;
  st.group_count = 0;
  // Without records there is nothing to index, so the view keeps its empty index and control
  // files.
  if (n > 0 && !rebuild_view_index(host)) undo("05-CANNOT STORE THE INDEX OF " + name + ", NOTHING WAS EXTRACTED");
  // The table is read whole, extended by one entry and written back, so the entries of the other
  // views must have been read correctly first.
  std::vector<AdmRecord> adm;
  if (read_adm_table(host, adm) != FileError::none) undo("06-CANNOT READ " + screen_adm_name(st));
  adm.push_back(view_adm_record(kDrive, name, st.start_access, "AL", painted, description));
  if (write_adm_table(host, adm) != FileError::none) undo("05-CANNOT STORE " + screen_adm_name(st) + ", NOTHING WAS EXTRACTED");
  pack.take_messages();
  return n;
}

}  // namespace

std::optional<std::string> parse_destination(std::string_view typed, ExtractDestination& out) {
  // The name is put in capitals for files too, so out.csv is written as OUT.CSV.
  std::string name = upper(std::string(typed));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
  if (name.empty()) return "401-NAME A VIEW, OR A FILE ENDING IN .CSV OR .TXT";
  // A dot or a slash of either kind makes the name a file; anything else is a view name.
  const bool file = name.find_first_of("./\\") != std::string::npos;
  if (!file) {
    // out is filled even when the name is then refused, so callers must look at the returned
    // message before using it.
    out = {ExtractKind::view, name};
    return view_name_problem(name);
  }
  if (!ends_with(name, ".CSV") && !ends_with(name, ".TXT")) return "401-A FILE NAME MUST END IN .CSV OR .TXT";
  if (name.front() == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
    return "402-" + name + " LIES OUTSIDE THE HOME";
  // Each part between slashes is tested by itself: SUB/OUT.CSV passes as SUB and OUT.CSV, while
  // the empty part in SUB//OUT.CSV and the .. in ../OUT.CSV are refused.
  for (std::size_t at = 0; at <= name.size();) {
    const std::size_t end = std::min(name.find('/', at), name.size());
    const std::string part = name.substr(at, end - at);
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string("\x00\x7f", 2)) != std::string::npos ||
        std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
      return "402-" + name + " LIES OUTSIDE THE HOME";
    at = end + 1;
  }
  out = {ends_with(name, ".CSV") ? ExtractKind::csv : ExtractKind::text, name};
  return std::nullopt;
}

// Returns the number of records extracted; refusals come as JobError. The destination should come
// from parse_destination, since extract_to_file treats every kind other than CSV as text.
long extract_records(PackHost& pack, const std::vector<SelectedRecord>& records, const std::vector<int>& fields,
                     const ExtractDestination& to) {
  if (fields.empty()) throw JobError("406-NO FIELD IS SELECTED FOR THE EXTRACT");
  if (to.kind == ExtractKind::view) return extract_to_view(pack, records, fields, to.name);
  return extract_to_file(pack, records, fields, to);
}

}  // namespace zel
